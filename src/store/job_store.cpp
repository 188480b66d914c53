// The job store's operations: registering and changing jobs, loading the
// store, committing and rolling back, the current job and the FTP ID
// backups.
#include "store/job_store.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "store/job_store_internal.h"
#include "store/sample_content.h"
#include "store/store_routines.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

using namespace jobstore_internal;

namespace {
constexpr const char* kScripts = "Scripts";
constexpr const char* kSavedAddr = "~~Addr";
}  // namespace

JobStore::JobStore(TIniFile& store, TIniVal& values, StoreContext& context)
    : store_(&store), values_(values), context_(context) {}

template <class Body>
void JobStore::Operation(Body body) {
  ++depth_;
  try {
    body();
  } catch (...) {
    --depth_;
    throw;
  }
  // One write per operation, however many routines it ran; a Read Only store
  // belongs to the administrator and is never written.
  if (--depth_ == 0 && !context_.readOnlyMode) store_->Flush();
}

// ---- The index ----

const TDataRcd* JobStore::RegisterJob(const std::string& key, const JobChange& change) {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  return Register(key, change.state, change.selected, change.deleteFtpId, change.newName,
                  change.newFtp);
}

void JobStore::TakeListSelection(const std::string& dirFtp) {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  if (!context_.main) return;
  ListBox& list = context_.main->ListBoxJobName();
  std::unordered_map<std::string, bool> lines;
  for (int i = 0; i < list.Count(); ++i) lines.emplace(list.Item(i), list.Selected(i));
  int matched = 0;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp))) {
    if (matched >= list.Count()) break;
    if (!SameDirFtpExact(e->dirFtp, dirFtp)) continue;
    ++matched;
    if (auto it = lines.find(e->name); it != lines.end()) e->selected = it->second;
  }
}

void JobStore::SelectOne(const std::string& jobKey) {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  const std::size_t bar = jobKey.find('|');
  const std::string name = bar == std::string::npos ? jobKey : jobKey.substr(0, bar);
  const std::string dirFtp = bar == std::string::npos ? "" : jobKey.substr(bar + 1);
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp)))
    if (e->state != jsDelete && SameText(e->dirFtp, dirFtp))
      e->selected = e->setupSelected = e->name == name;
}

void JobStore::SetupSelectShown(const std::string& key) {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  if (!context_.setup.comboBoxJobName) return;
  const std::size_t bar = key.find('|');
  const std::string dirFtp = bar == std::string::npos ? "" : key.substr(bar + 1);
  const std::string shown = context_.setup.comboBoxJobName->Text();
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp)))
    if (SameText(e->dirFtp, dirFtp)) e->setupSelected = e->name == shown;
}

void JobStore::TakeSetupSelection() {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  for (TDataRcd* e : index_.Entries()) e->selected = e->setupSelected;
}

void JobStore::CopyToSetup() {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  for (TDataRcd* e : index_.Entries()) e->setupSelected = e->selected;
}

TDataRcd* JobStore::Register(std::string key, int newState, bool selected, bool deleteFtpId,
                             const std::string& newName, const std::string& newFtp) {
  // A bare job name belongs to the FTP ID and direction the window shows,
  // unless the text is that FTP ID itself.
  if (!key.empty() && key.find('|') == std::string::npos) {
    RadioGroup* radio = nullptr;
    ComboBox* box = nullptr;
    if (context_.active == ActiveWindow::Main && context_.main) {
      radio = &context_.main->RadioGroupUpDown();
      box = &context_.main->ComboBoxFtp();
    } else if (context_.active == ActiveWindow::Setup) {
      radio = context_.setup.radioGroupUpDown;
      box = context_.setup.comboBoxFtp;
    }
    if (radio && box && radio->ItemIndex() >= 0 && box->Text() != key)
      key.append("|").append(ActiveDirFtp(-1, true));
  }
  const std::size_t bar = key.find('|');
  if (bar == std::string::npos) return nullptr;

  if (bar == 0) {
    // "|" + dir FTP registers an FTP ID: it gets a placeholder job unless it
    // has jobs already.
    const std::string ftp = JobKeyPart(key, KeyPart::FtpId, false);
    if (ftp.empty() || FindJob(ftp, KeyField::Current, false, Lookup::ByFtp)) return nullptr;
    const std::string jobKey = NewName(key.substr(1), NameKind::Job);
    TDataRcd entry;
    entry.name = jobKey.substr(0, jobKey.find('|'));
    entry.dirFtp = NormalDirFtp(key.substr(1));
    entry.selected = true;
    TDataRcd* made = index_.Append(std::move(entry));
    store_->WriteBool(kScripts, JobKeyOf(*made, KeyField::Current),
                      store_->ReadBool(kScripts, key, true));
    if (store_->KeyExists(kScripts, key)) DeleteKey(*store_, kScripts, key, DeleteBy::Key);
    return made;
  }

  const TDataRcd* found = FindJob(key, KeyField::Current, true, Lookup::ByJobKey);
  if (!found) found = FindJob(key, KeyField::Either, true, Lookup::ByJobKey);
  TDataRcd* entry = Mutable(found);
  if (!entry) {
    if (newState == jsDelete || bar + 1 >= key.size()) return nullptr;
    TDataRcd made;
    made.name = key.substr(0, bar);
    made.dirFtp = NormalDirFtp(key.substr(bar + 1));
    made.selected = selected;
    entry = index_.Append(std::move(made));
    if (!HasIntegerValue(*store_, kScripts, key)) store_->WriteInteger(kScripts, key, 1);
  }
  ApplyJobChange(entry, newState, newName, newFtp, deleteFtpId);
  return newState == jsDelete ? nullptr : entry;
}

void JobStore::ChangeFtpJobs(const std::string& key, const JobChange& change) {
  context_.marks.listBoxJobName = ChangeMark::Changed;
  const int newState = change.state;
  const std::string& newFtp = change.newFtp;
  const bool deleteFtpId = change.deleteFtpId;
  if (newState != jsDelete && newState != jsChange && newState != kFtpRenamed) return;
  const std::string ftp = JobKeyPart(key, KeyPart::FtpId, true);
  // Taken first: the changes below move entries between the lookup tables.
  std::map<std::uint64_t, TDataRcd*> jobs;
  for (const char* word : {kDownLoad, kUpLoad}) {
    const std::string dir = word + ftp;
    for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dir)))
      if (SameDirFtpExact(e->dirFtp, dir)) jobs.emplace(seq, e);
  }
  for (const auto& job : jobs) {
    // Named, not a structured binding, so that the lambda below can use it
    // with every supported compiler (clang 14 cannot capture a binding).
    const auto& e = job.second;
    std::string name;
    if (newState == kFtpRenamed && !newFtp.empty()) {
      std::string tail = "|";
      tail.append(DirWordOf(e->dirFtp)).append(newFtp);
      // Another job of that name and direction under the new FTP ID: this
      // one takes the first free "~n" name. A job never collides with
      // itself, which a change of letter case alone would otherwise do.
      auto taken = [&](const std::string& candidate) {
        const std::string want = candidate + tail;
        for (const auto& [s, other] : index_.ByJobKey(UpperCase(want))) {
          if (other == e) continue;
          if ((SameText(other->name, candidate) || SameText(other->oldName, candidate)) &&
              (SameText(other->dirFtp, want.substr(candidate.size() + 1)) ||
               SameText(other->oldDirFtp, want.substr(candidate.size() + 1))))
            return true;
        }
        return false;
      };
      if (taken(e->name)) {
        for (int i = 1;; ++i) {
          std::string candidate = e->name + "~" + std::to_string(i);
          if (!taken(candidate)) {
            name = candidate;
            break;
          }
        }
      }
    }
    ApplyJobChange(e, newState, name, newFtp, deleteFtpId);
  }
}

void JobStore::ApplyJobChange(const TDataRcd* entryIn, int newState, const std::string& newName,
                              const std::string& newFtp, bool deleteFtpId) {
  TDataRcd* entry = Mutable(entryIn);
  const bool added = entry->state == jsAdd;
  unsigned char state;
  if (added && newState != jsDelete) {
    // An added job stays added through renames and FTP ID merges, so that a
    // rollback still removes it.
    state = jsAdd;
  } else {
    state = static_cast<unsigned char>(newState == kFtpRenamed ? jsChange : newState);
  }
  index_.Update(entry, [&](TDataRcd& e) { e.state = state; });

  if (newState != jsChange && newState != kFtpRenamed) {
    if (state == jsDelete) DeleteJob(entry, deleteFtpId);
    return;
  }

  if (!added) {
    // A saved job: the store keeps it under its old key until the commit.
    index_.Update(entry, [&](TDataRcd& e) {
      if (!newName.empty()) {
        if (!e.oldName.empty() && newName == e.oldName) {
          e.oldName.clear();
          if (e.oldDirFtp.empty()) e.state = jsNochange;
        } else if (e.oldName.empty()) {
          e.oldName = e.name;
        }
        e.name = newName;
      }
      if (!newFtp.empty()) {
        if (!e.oldDirFtp.empty() && newFtp == FtpOf(e.oldDirFtp)) {
          e.oldDirFtp.clear();
          if (e.oldName.empty()) e.state = jsNochange;
        } else if (e.oldDirFtp.empty()) {
          e.oldDirFtp = e.dirFtp;
        }
        e.dirFtp = DirWordOf(e.dirFtp) + newFtp;
      }
    });
    return;
  }

  // An added job has nothing to go back to: it moves in the store at once.
  const std::string oldKey = JobKeyOf(*entry, KeyField::Old);
  index_.Update(entry, [&](TDataRcd& e) {
    if (!newName.empty()) e.name = newName;
    if (!newFtp.empty()) e.dirFtp = DirWordOf(e.dirFtp) + newFtp;
  });
  const std::string newKey = JobKeyOf(*entry, KeyField::Current);
  CopyOrRecaseSection(*store_, oldKey, newKey);
  store_->WriteInteger(kScripts, newKey, 1);
  if (!SameText(oldKey, newKey)) {
    store_->EraseSection(oldKey);
    DeleteKey(*store_, kScripts, oldKey, DeleteBy::Key);
  }
}

void JobStore::DeleteJob(const TDataRcd* entryIn, bool deleteFtpId) {
  TDataRcd* entry = Mutable(entryIn);
  const std::string key = JobKeyOf(*entry, KeyField::Current);
  const std::string erased =
      store_->ReadString(kScripts, key, "").empty() ? JobKeyOf(*entry, KeyField::Old) : key;
  store_->EraseSection(erased);
  index_.Remove(entry);
  if (deleteFtpId) {
    DeleteFtpId(*store_, JobKeyPart(erased, KeyPart::FtpId, false), true, values_.ftpBackupFlag);
  }
}

std::string JobStore::FillJobList(const std::string& dirFtp) {
  if (!context_.main) return "";
  const std::string dir = dirFtp.empty() ? ActiveDirFtp(-1, true) : dirFtp;
  ListBox& list = context_.main->ListBoxJobName();
  const ChangeMark mark = context_.marks.listBoxJobName;
  context_.marks.listBoxJobName = ChangeMark::Filling;
  std::vector<ListEntry> entries;
  std::string first;
  bool any = false;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dir))) {
    if (e->state == jsDelete || !SameText(e->dirFtp, dir)) continue;
    entries.push_back({e->name, e->selected});
    if (e->selected && (!any || CompareText(e->name, first) < 0)) {
      first = e->name;
      any = true;
    }
  }
  // In one call, so that the window draws the new list once.
  list.Assign(entries);
  context_.marks.listBoxJobName = mark;
  return first;
}

std::string JobStore::FillJobCombo(const std::string& preferred) {
  const SetupControls& setup = context_.setup;
  ComboBox* box = setup.comboBoxJobName;
  if (!box || !setup.radioGroupUpDown || !setup.comboBoxFtp) return "";
  const int d = setup.radioGroupUpDown->ItemIndex();
  const std::string dir = std::string(d == 0 ? kUpLoad : kDownLoad) + setup.comboBoxFtp->Text();

  const ChangeMark mark = context_.marks.setupComboBoxJobName;
  context_.marks.setupComboBoxJobName = ChangeMark::Filling;
  box->Clear();
  std::vector<TDataRcd*> shown;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dir))) {
    if (e->state == jsDelete || !SameText(e->dirFtp, dir)) continue;
    box->AddItem(e->name);
    shown.push_back(e);
  }
  TDataRcd* chosen = nullptr;
  if (!preferred.empty()) {
    for (TDataRcd* e : shown)
      if (SameText(e->name, preferred)) {
        chosen = e;
        break;
      }
  }
  if (!chosen)
    for (TDataRcd* e : shown)
      if (e->setupSelected) {
        chosen = e;
        break;
      }
  // Falling back to the first item, the entry that item shows is the one to
  // mark, so that the box and the index agree.
  if (!chosen && box->Count() > 0)
    for (TDataRcd* e : shown)
      if (e->name == box->Item(0)) {
        chosen = e;
        break;
      }
  std::string text;
  if (chosen) {
    chosen->setupSelected = true;
    text = chosen->name;
    box->SetItemIndex(box->IndexOf(text));
    box->SetText(text);
  }
  context_.marks.setupComboBoxJobName = mark;
  return text;
}

// ---- Store routines ----

void JobStore::RestoreFtpBackups(bool flag) {
  if (flag && values_.ftpBackupFlag) {
    CopyOrRecaseSection(*store_, "~Addr", "Addr");
    CopyOrRecaseSection(*store_, "~FtpUserID", "FtpUserID");
    CopyOrRecaseSection(*store_, "~Password", "Password");
  }
  values_.ftpBackupFlag = false;
}

void JobStore::CancelRestore(CancelSender sender) {
  Operation([&] {
    if (context_.active == ActiveWindow::Main && sender == CancelSender::MainCancel) {
      RestoreFtpBackups(true);
    } else if (context_.active == ActiveWindow::Setup && sender == CancelSender::SetupCancel) {
      RestoreFtpBackups(true);
      if (context_.marks.setupComboBoxParms == ChangeMark::Changed) {
        CopySection(*store_, "~Parms", "Parms");
        std::string line = FindKeyByValue(*store_, "Parms", "1", true);
        values_.currentParms = line == kNotFound ? "" : line;
      }
    }
  });
}

void JobStore::SavedAddress(AddressOp op, const TDataRcd* entry) {
  Operation([&] {
    switch (op) {
      case AddressOp::Apply: {
        const std::string& ftp = values_.currentFtp;
        if (ftp.empty()) return;
        // Applied twice, the second time would keep the override as the
        // address to go back to.
        if (!store_->KeyExists(kSavedAddr, ftp))
          store_->WriteString(kSavedAddr, ftp, store_->ReadString("Addr", ftp, ""));
        store_->WriteString("Addr", ftp, values_.runAddress);
        break;
      }
      case AddressOp::Move: {
        if (!entry || entry->oldDirFtp.empty()) return;
        const std::string from = FtpOf(entry->oldDirFtp), to = FtpOf(entry->dirFtp);
        // The address belongs to the FTP ID: it follows only when the FTP ID
        // itself was renamed or merged, not when one job moved elsewhere.
        if (from == to || store_->KeyExists("Addr", from)) return;
        if (!store_->KeyExists(kSavedAddr, from)) return;
        const std::string saved = store_->ReadString(kSavedAddr, from, "");
        DeleteKey(*store_, kSavedAddr, from, DeleteBy::Key);
        store_->WriteString(kSavedAddr, to, saved);
        break;
      }
      case AddressOp::Restore: {
        for (const auto& ftp : store_->ReadSection(kSavedAddr)) {
          // An empty saved address is written back too: skipping it would
          // leave the override in the store for good.
          const std::string saved = store_->ReadString(kSavedAddr, ftp, "");
          const TDataRcd* e = FindJob(ftp, KeyField::Old, false, Lookup::ByFtpInclDeleted);
          if (!e) e = FindJob(ftp, KeyField::Current, false, Lookup::ByFtpInclDeleted);
          std::string target = e ? FtpOf(e->dirFtp) : "";
          if (target.empty() && store_->KeyExists("Addr", ftp)) target = ftp;
          if (!target.empty()) store_->WriteString("Addr", target, saved);
        }
        store_->EraseSection(kSavedAddr);
        break;
      }
    }
  });
}

void JobStore::LoadStore() {
  Operation([&] {
    index_.Clear();
    // FTP IDs by upper-cased name, in the spelling the store gives them.
    std::unordered_map<std::string, std::string> ftps;
    for (const auto& ftp : store_->ReadSection("Addr")) ftps.emplace(UpperCase(ftp), ftp);
    std::unordered_map<std::string, std::string> recased;  // upper old key -> new key

    // A job whose FTP ID is unknown creates it; one that spells a known FTP
    // ID in other letters moves to the store's spelling.
    auto reconcile = [&](const std::string& key) -> std::string {
      const std::string ftp = Trim(JobKeyPart(key, KeyPart::FtpId, false));
      if (ftp.empty()) return "";
      auto it = ftps.find(UpperCase(ftp));
      if (it == ftps.end()) {
        ftps.emplace(UpperCase(ftp), ftp);
        EnsureFtpEntries(*store_, ftp);
        return key;
      }
      if (it->second == ftp) return key;
      std::string renamed = JobKeyPart(key, KeyPart::JobName, false) + "|" +
                            JobKeyPart(key, KeyPart::DirWord, false) + it->second;
      CopyOrRecaseSection(*store_, key, renamed);
      recased[UpperCase(key)] = renamed;
      return renamed;
    };

    const auto scripts = store_->ReadSection(kScripts);
    std::vector<bool> selected;
    selected.reserve(scripts.size());
    for (const auto& key : scripts) selected.push_back(store_->ReadBool(kScripts, key, true));
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      const std::string key = reconcile(scripts[i]);
      if (!key.empty()) Register(key, jsNochange, selected[i], false, "", "");
    }

    // Sections of jobs that [Scripts] does not know. Backups ("~") are not
    // jobs: a run that died leaves them behind until the next cleanup.
    for (const auto& section : store_->ReadSections()) {
      if (section.empty() || section[0] == '~' || section.find('|') == std::string::npos) continue;
      if (!store_->ReadString(kScripts, section, "").empty()) continue;
      if (section[0] == '|' || StartsWithText(section, "New Job")) {
        store_->EraseSection(section);
        continue;
      }
      const std::string key = reconcile(section);
      if (key.empty()) continue;  // no direction word: not a job's section
      Register(key, jsNochange, true, false, "", "");
    }

    if (!recased.empty()) {
      // Rewritten once with every new spelling, each job keeping its value
      // (a current job stays current).
      std::vector<std::pair<std::string, std::string>> entries;
      for (const auto& key : store_->ReadSection(kScripts)) {
        auto it = recased.find(UpperCase(key));
        entries.emplace_back(it == recased.end() ? key : it->second,
                             store_->ReadString(kScripts, key, ""));
      }
      store_->EraseSection(kScripts);
      for (const auto& [key, value] : entries) store_->WriteString(kScripts, key, value);
    }

    // Every FTP ID without a job gets the placeholder job.
    for (const auto& ftp : store_->ReadSection("Addr"))
      Register(std::string("|").append(kDownLoad).append(ftp), jsNochange, true, false, "", "");
  });
}

std::string JobStore::CurrentJobKeyForCommit() {
  if (context_.active == ActiveWindow::Main && context_.main) {
    ListBox& list = context_.main->ListBoxJobName();
    const int at = FirstSelected(list);
    std::string name = at < 0 ? "" : list.Item(at);
    const std::string dir = ActiveDirFtp(-1, true);
    if (name.empty()) {
      const TDataRcd* pick = nullptr;
      for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dir))) {
        if (!SameText(e->dirFtp, dir)) continue;
        if (!pick) pick = e;
        if (e->selected) {
          pick = e;
          break;
        }
      }
      if (pick) name = pick->name;
    }
    return name + "|" + dir;
  }
  return values_.currentJob + "|" + values_.currentDirFtp;
}

void JobStore::CommitChanges(bool commit) {
  Operation([&] {
    const bool readOnly = context_.readOnlyMode;
    context_.marks.comboBoxFtp = ChangeMark::Unchanged;
    context_.marks.listBoxJobName = ChangeMark::Unchanged;
    const std::string previous = FindKeyByValue(*store_, kScripts, "2", false);
    // Which keys [Scripts] held before it is rebuilt: a job's lines are under
    // its current key only when [Scripts] knew that key.
    std::unordered_set<std::string> known;
    for (const auto& key : store_->ReadSection(kScripts))
      if (!store_->ReadString(kScripts, key, "").empty()) known.insert(UpperCase(key));
    if (!readOnly) store_->EraseSection(kScripts);

    auto heldByOther = [&](const std::string& key, const TDataRcd* self) {
      for (const auto& [seq, other] : index_.ByJobKey(UpperCase(key)))
        if (other != self && SameText(JobKeyOf(*other, KeyField::Old), key)) return true;
      return false;
    };

    std::string lastKey;
    for (TDataRcd* e : index_.Entries()) {
      index_.Update(e, [](TDataRcd& r) {
        if (r.oldName == r.name) r.oldName.clear();
        if (r.oldDirFtp == r.dirFtp) r.oldDirFtp.clear();
      });
      const std::string key = JobKeyOf(*e, KeyField::Current);
      const std::string oldKey = JobKeyOf(*e, KeyField::Old);

      if (e->state == jsAdd && !commit) {
        store_->EraseSection(known.count(UpperCase(key)) ? key : oldKey);
        index_.Remove(e);
        continue;
      }
      if (e->state == jsChange && commit) {
        if (!readOnly) store_->WriteBool(kScripts, key, e->selected);
        if (!e->oldName.empty() || !e->oldDirFtp.empty()) {
          if (!e->oldDirFtp.empty() && FtpOf(e->oldDirFtp) != FtpOf(e->dirFtp))
            SavedAddress(AddressOp::Move, e);
          CopyOrRecaseSection(*store_, oldKey, key);
          if (!SameText(oldKey, key)) store_->EraseSection(oldKey);
        }
      } else if (e->state == jsChange) {
        if (!readOnly) store_->WriteBool(kScripts, oldKey, e->selected);
        const std::string backup = "~" + oldKey;
        if (SectionKeyCount(*store_, backup) > 0) CopySection(*store_, backup, oldKey);
        // Lines written under the new key go; the old key holds the job's
        // lines (restored from the backup, or never touched) and stays.
        if (!SameText(key, oldKey) && !heldByOther(key, e)) store_->EraseSection(key);
        const bool wasCurrent = SameText(key, values_.currentJob + "|" + values_.currentDirFtp);
        index_.Update(e, [](TDataRcd& r) {
          if (!r.oldName.empty()) r.name = r.oldName;
          if (!r.oldDirFtp.empty()) r.dirFtp = r.oldDirFtp;
        });
        if (wasCurrent) {
          values_.currentDirFtp = e->dirFtp;
          values_.currentFtp = FtpOf(e->dirFtp);
          values_.currentJob = e->name;
        }
      } else if (!readOnly) {
        store_->WriteBool(kScripts, key, e->selected);
      }
      index_.Update(e, [](TDataRcd& r) {
        r.oldName.clear();
        r.oldDirFtp.clear();
        r.state = jsNochange;
      });
      lastKey = JobKeyOf(*e, KeyField::Current);
    }

    if (values_.currentJob.empty()) {
      if (context_.active == ActiveWindow::Main && context_.main) {
        ListBox& list = context_.main->ListBoxJobName();
        for (const std::string& item : SelectedItems(list))
          if (values_.currentJob.empty() || CompareText(item, values_.currentJob) < 0)
            values_.currentJob = item;
      } else if (context_.active == ActiveWindow::Setup && context_.setup.comboBoxJobName) {
        values_.currentJob = context_.setup.comboBoxJobName->Text();
      }
    }

    std::string current = CurrentJobKeyForCommit();
    if (!HasIntegerValue(*store_, kScripts, current)) {
      current = HasIntegerValue(*store_, kScripts, previous)
                    ? previous
                    : FindKeyByValue(*store_, kScripts, "1", true);
      if (current == kNotFound) current = lastKey;
    }
    if (current.empty() || current == kNotFound) return;
    if (readOnly)
      values_.currentJobKey = current;
    else
      store_->WriteInteger(kScripts, current, 2);
  });
}

void JobStore::SaveUsers() {
  if (!context_.main) return;
  ::ostrel::SaveUsers(*store_, context_.main->ComboBoxUserID(), values_.currentUser,
                      context_.readOnlyMode);
}

std::string JobStore::AddSampleContent(ComboBox& ftpBox, bool showMessage) {
  const std::string key = WriteSampleContent(*store_, context_.sample);
  if (showMessage && context_.messages) {
    context_.messages->Show(
        "All FTP IDs have been removed in Setup form.\rAdding default setup FTP IDs...",
        MsgKind::Information, mbOK, 0, "Default FTP ID", context_.logFile);
  }
  LoadStore();
  // Filled after loading, which may add FTP IDs that only jobs named.
  ftpBox.Clear();
  for (const auto& ftp : store_->ReadSection("Addr")) ftpBox.AddItem(ftp);
  if (context_.main) {
    context_.main->BitBtnRun().SetEnabled(true);
    context_.main->BitBtnEditScript().SetEnabled(true);
  }
  return key;
}

std::string JobStore::SelectCurrentJob(ComboBox& ftpBox, const std::string& keyIn,
                                       bool showMessage) {
  std::string key = keyIn;
  Operation([&] {
    ftpBox.Clear();
    for (const auto& ftp : store_->ReadSection("Addr")) ftpBox.AddItem(ftp);
    if (ftpBox.Count() == 0) key = AddSampleContent(ftpBox, showMessage);

    if (key.empty()) {
      if (!context_.readOnlyMode && store_->KeyExists(kScripts, kNotFound))
        DeleteKey(*store_, kScripts, kNotFound, DeleteBy::Key);
      auto findCurrent = [&] {
        std::string k = FindKeyByValue(*store_, kScripts, "2", false);
        return k != kNotFound ? k : FindKeyByValue(*store_, kScripts, "1", true);
      };
      key = findCurrent();
      if (SectionKeyCount(*store_, kScripts) <= 0) {
        AddSampleContent(ftpBox, showMessage);
        key = findCurrent();
      }
      if (context_.readOnlyMode)
        values_.currentJobKey = key;
      else if (key != kNotFound)
        store_->WriteInteger(kScripts, key, 2);
    }

    const std::string ftp = JobKeyPart(key, KeyPart::FtpId, true);
    RadioGroup* radio = nullptr;
    if (context_.active == ActiveWindow::Setup)
      radio = context_.setup.radioGroupUpDown;
    else if (context_.main)
      radio = &context_.main->RadioGroupUpDown();
    if (ftp.empty()) {
      if (ftpBox.Count() > 0) ftpBox.SetText(ftpBox.Item(0));
    } else {
      ftpBox.SetText(ftp);
      if (radio) radio->SetItemIndex(JobKeyPart(key, KeyPart::DirWord, false) == kUpLoad ? 0 : 1);
    }
    const int item = ftpBox.IndexOf(ftpBox.Text());
    if (item >= 0) ftpBox.SetItemIndex(item);
    values_.currentFtp = ftpBox.Text();
  });
  return key;
}

}  // namespace ostrel
