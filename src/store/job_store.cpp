// The job store's operations: registering and changing jobs, loading the
// store, committing and rolling back, the current job and the FTP ID
// backups.
#include "store/job_store.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/job_store_internal.h"
#include "store/sample_content.h"
#include "store/section_draft.h"
#include "store/store_routines.h"
#include "util/strbox.h"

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
  context_.marks.jobList = ChangeMark::Changed;
  return Register(key, change.state, change.selected, change.deleteFtpId, change.newName,
                  change.newFtp);
}

void JobStore::TakeListSelection(const std::string& dirFtp, const std::vector<JobLine>& shown) {
  context_.marks.jobList = ChangeMark::Changed;
  std::unordered_map<std::string, bool> lines;
  for (const JobLine& line : shown) lines.emplace(line.name, line.selected);
  std::size_t matched = 0;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp))) {
    if (matched >= shown.size()) break;
    if (!SameDirFtpExact(e->dirFtp, dirFtp)) continue;
    ++matched;
    if (auto it = lines.find(e->name); it != lines.end()) e->selected = it->second;
  }
}

void JobStore::SelectOne(const std::string& jobKey) {
  context_.marks.jobList = ChangeMark::Changed;
  const std::size_t bar = jobKey.find('|');
  const std::string name = bar == std::string::npos ? jobKey : jobKey.substr(0, bar);
  const std::string dirFtp = bar == std::string::npos ? "" : jobKey.substr(bar + 1);
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp)))
    if (e->state != jsDelete && SameText(e->dirFtp, dirFtp))
      e->selected = e->setupSelected = e->name == name;
}

void JobStore::SetupSelectShown(const std::string& dirFtp, const std::string& shownName) {
  context_.marks.jobList = ChangeMark::Changed;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp)))
    if (SameText(e->dirFtp, dirFtp)) e->setupSelected = e->name == shownName;
}

void JobStore::TakeSetupSelection() {
  context_.marks.jobList = ChangeMark::Changed;
  for (TDataRcd* e : index_.Entries()) e->selected = e->setupSelected;
}

void JobStore::CopyToSetup() {
  context_.marks.jobList = ChangeMark::Changed;
  for (TDataRcd* e : index_.Entries()) e->setupSelected = e->selected;
}

TDataRcd* JobStore::Register(std::string key, int newState, bool selected, bool deleteFtpId,
                             const std::string& newName, const std::string& newFtp) {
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
  context_.marks.jobList = ChangeMark::Changed;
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

JobList JobStore::JobsOf(const std::string& dirFtp) const {
  JobList list;
  bool any = false;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp))) {
    if (e->state == jsDelete || !SameText(e->dirFtp, dirFtp)) continue;
    list.jobs.push_back({e->name, e->selected});
    if (e->selected && (!any || CompareText(e->name, list.current) < 0)) {
      list.current = e->name;
      any = true;
    }
  }
  return list;
}

JobChoice JobStore::ChooseSetupJob(const std::string& dirFtp, const std::string& preferred) {
  JobChoice choice;
  std::vector<TDataRcd*> shown;
  for (const auto& [seq, e] : index_.ByDirFtp(UpperCase(dirFtp))) {
    if (e->state == jsDelete || !SameText(e->dirFtp, dirFtp)) continue;
    choice.names.push_back(e->name);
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
  // Falling back to the first job, that job is the one to mark, so that the
  // box and the index agree.
  if (!chosen && !shown.empty()) chosen = shown.front();
  if (chosen) {
    chosen->setupSelected = true;
    choice.shown = chosen->name;
  }
  return choice;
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

void JobStore::CancelRestore(CancelSender sender, Window active) {
  Operation([&] {
    if (active == Window::Main && sender == CancelSender::MainCancel) {
      RestoreFtpBackups(true);
    } else if (active == Window::Setup && sender == CancelSender::SetupCancel) {
      RestoreFtpBackups(true);
      if (context_.marks.setupParms == ChangeMark::Changed) {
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

std::string JobStore::CurrentJobKeyForCommit(const ShownJobs& shown) const {
  if (shown.from == ShownJobs::From::JobList) {
    std::string name = shown.selected.empty() ? "" : shown.selected.front();
    const std::string& dir = shown.dirFtp;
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

void JobStore::CommitChanges(bool commit, const ShownJobs& shown) {
  Operation([&] {
    const bool readOnly = context_.readOnlyMode;
    context_.marks.ftpId = ChangeMark::Unchanged;
    context_.marks.jobList = ChangeMark::Unchanged;
    const SectionDraft held = SectionDraft::Read(*store_, kScripts);
    const std::string previous = held.FindKeyByValue("2", false);
    // [Scripts] is rebuilt in memory and reaches the store only when it comes
    // out different: committing an unchanged list of thousands of jobs would
    // otherwise rewrite them all. Read Only mode writes nothing to it, so
    // the current job is looked up in what the store holds.
    SectionDraft scripts = readOnly ? held : SectionDraft{};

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
        // A job's lines are under its current key only when [Scripts] knew
        // that key before the commit.
        store_->EraseSection(held.ReadString(key, "").empty() ? oldKey : key);
        index_.Remove(e);
        continue;
      }
      if (e->state == jsChange && commit) {
        if (!readOnly) scripts.WriteBool(key, e->selected);
        if (!e->oldName.empty() || !e->oldDirFtp.empty()) {
          if (!e->oldDirFtp.empty() && FtpOf(e->oldDirFtp) != FtpOf(e->dirFtp))
            SavedAddress(AddressOp::Move, e);
          CopyOrRecaseSection(*store_, oldKey, key);
          if (!SameText(oldKey, key)) store_->EraseSection(oldKey);
        }
      } else if (e->state == jsChange) {
        if (!readOnly) scripts.WriteBool(oldKey, e->selected);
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
        scripts.WriteBool(key, e->selected);
      }
      index_.Update(e, [](TDataRcd& r) {
        r.oldName.clear();
        r.oldDirFtp.clear();
        r.state = jsNochange;
      });
      lastKey = JobKeyOf(*e, KeyField::Current);
    }

    if (values_.currentJob.empty()) {
      if (shown.from == ShownJobs::From::JobList) {
        for (const std::string& item : shown.selected)
          if (values_.currentJob.empty() || CompareText(item, values_.currentJob) < 0)
            values_.currentJob = item;
      } else if (shown.from == ShownJobs::From::JobBox) {
        values_.currentJob = shown.jobBox;
      }
    }

    std::string current = CurrentJobKeyForCommit(shown);
    if (!scripts.HasIntegerValue(current)) {
      current = scripts.HasIntegerValue(previous) ? previous : scripts.FindKeyByValue("1", true);
      if (current == kNotFound) current = lastKey;
    }
    const bool hasCurrent = !current.empty() && current != kNotFound;
    if (readOnly) {
      if (hasCurrent) values_.currentJobKey = current;
      return;
    }
    if (hasCurrent) scripts.WriteInteger(current, 2);
    scripts.SaveTo(*store_, kScripts, held);
  });
}

std::optional<std::vector<std::string>> JobStore::SaveUsers(const std::vector<std::string>& users,
                                                            const std::string& currentUser) {
  return ::ostrel::SaveUsers(*store_, users, currentUser, context_.readOnlyMode);
}

std::string JobStore::AddSampleContent(bool showMessage) {
  const std::string key = WriteSampleContent(*store_, context_.sample);
  if (showMessage && context_.messages) {
    context_.messages->Show(
        "All FTP IDs have been removed in Setup form.\rAdding default setup FTP IDs...",
        MsgKind::Information, mbOK, 0, "Default FTP ID", context_.logFile);
  }
  LoadStore();
  return key;
}

CurrentJob JobStore::SelectCurrentJob(const std::string& keyIn, bool showMessage) {
  CurrentJob current;
  std::string& key = current.key;
  key = keyIn;
  Operation([&] {
    current.ftpIds = store_->ReadSection("Addr");
    // Read after loading, which may add FTP IDs that only jobs named.
    auto addSample = [&] {
      std::string written = AddSampleContent(showMessage);
      current.ftpIds = store_->ReadSection("Addr");
      current.sampleAdded = true;
      return written;
    };
    if (current.ftpIds.empty()) key = addSample();

    if (key.empty()) {
      if (!context_.readOnlyMode && store_->KeyExists(kScripts, kNotFound))
        DeleteKey(*store_, kScripts, kNotFound, DeleteBy::Key);
      auto findCurrent = [&] {
        std::string k = FindKeyByValue(*store_, kScripts, "2", false);
        return k != kNotFound ? k : FindKeyByValue(*store_, kScripts, "1", true);
      };
      key = findCurrent();
      if (SectionKeyCount(*store_, kScripts) <= 0) {
        addSample();
        key = findCurrent();
      }
      if (context_.readOnlyMode)
        values_.currentJobKey = key;
      else if (key != kNotFound)
        store_->WriteInteger(kScripts, key, 2);
    }

    const std::string ftp = JobKeyPart(key, KeyPart::FtpId, true);
    if (ftp.empty()) {
      if (!current.ftpIds.empty()) current.ftpId = current.ftpIds.front();
    } else {
      current.ftpId = ftp;
      current.direction = JobKeyPart(key, KeyPart::DirWord, false) == kUpLoad ? 0 : 1;
    }
    // The FTP ID box shows a listed FTP ID in the list's spelling.
    for (const std::string& id : current.ftpIds)
      if (SameText(id, current.ftpId)) {
        current.ftpId = id;
        break;
      }
    if (!current.ftpId.empty()) values_.currentFtp = current.ftpId;
  });
  return current;
}

}  // namespace ostrel
