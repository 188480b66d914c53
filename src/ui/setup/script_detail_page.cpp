#include "ui/setup/script_detail_page.h"

#include <algorithm>

#include "store/store_routines.h"
#include "ui/setup/setup_page_services.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr char kEqualsByte = '\xFD';  // "=" inside a key, which would end it
constexpr char kRepeatByte = '\xFE';  // makes a repeated line a key of its own

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    std::string line = text.substr(from, end == std::string::npos ? end : end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// A stored key as the memo shows it: the repeat marks cut, "=" back.
std::string ShownDetailLine(std::string key) {
  const std::size_t mark = key.find(kRepeatByte);
  if (mark != std::string::npos) key.erase(mark);
  std::replace(key.begin(), key.end(), kEqualsByte, '=');
  return key;
}

bool ListHolds(const std::vector<std::string>& items, const std::string& text) {
  return std::any_of(items.begin(), items.end(),
                     [&](const std::string& item) { return SameText(item, text); });
}

std::vector<std::string> Items(const ComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.Count(); ++i) items.push_back(box.Item(i));
  return items;
}

}  // namespace

bool ScriptDetailPage::IsEditingKey(const KeyStroke& key) {
  if (key.CtrlAlone()) return key.key == 'V' || key.key == 'X';
  const int k = key.key;
  return (k >= 48 && k <= 111) || k == vkBack || k == vkTab || k == vkReturn || k == vkSpace ||
         k == vkDelete || k > 145;
}

std::vector<std::string> ScriptDetailPage::StoredDetailKeys(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  std::vector<std::string> seen;  // as the store compares keys
  for (const std::string& raw : lines) {
    const std::string line = TrimLeft(raw);
    if (line.empty()) continue;
    // The store drops trailing blanks and ignores letter case, so those
    // differences alone would let one line overwrite another.
    const std::string compared = UpperCase(TrimRight(line));
    const auto repeats = std::count(seen.begin(), seen.end(), compared);
    seen.push_back(compared);
    std::string key = line;
    std::replace(key.begin(), key.end(), '=', kEqualsByte);
    key.append(static_cast<std::size_t>(repeats), kRepeatByte);
    keys.push_back(std::move(key));
  }
  return keys;
}

std::string ScriptDetailPage::DirFtpShown() {
  SetupView& view = frame_.View();
  return std::string(view.RadioGroupSuUpDown().ItemIndex() == 0 ? kUpLoad : kDownLoad) +
         view.ComboBoxSuFtp().Text();
}

void ScriptDetailPage::SetMemoAvailability() {
  SetupView& view = frame_.View();
  view.MemoFtpCommands().SetEnabled(!TrimLeft(view.ComboBoxJobName().Text()).empty());
}

// ---- Loading ----

void ScriptDetailPage::Load() {
  SetupView& view = frame_.View();
  SetupHost& main = frame_.Host();
  ChangeMarkers& marks = frame_.Marks();

  directionMark_ = -1;
  view.RadioGroupSuUpDown().SetItemIndex(main.MainDirection().ItemIndex());
  directionMark_ = view.RadioGroupSuUpDown().ItemIndex();

  ComboBox& ftp = view.ComboBoxSuFtp();
  ComboBox& mainFtp = main.MainFtpBox();
  marks.setupFtpId = ChangeMark::Filling;
  view.LabelFtp().SetCaption(main.MainLabelFtp().Caption());
  ftp.Clear();
  for (int i = 0; i < mainFtp.Count(); ++i) ftp.AddItem(mainFtp.Item(i));
  const int at = mainFtp.ItemIndex() >= 0 ? ftp.IndexOf(mainFtp.Item(mainFtp.ItemIndex())) : -1;
  ftp.SetItemIndex(at);
  ftp.SetText(mainFtp.Text());
  marks.setupFtpId = ChangeMark::Unchanged;
  view.MemoFtpCommands().SetModified(false);

  frame_.Values().currentJob = frame_.StorePresenter().FillJobCombo(frame_.Values().currentJob);
  LoadDetailLines();
  // An empty job name is to be saved as a new job.
  marks.setupJobName =
      frame_.Values().currentJob.empty() ? ChangeMark::Changed : ChangeMark::Unchanged;
}

void ScriptDetailPage::LoadDetailLines() {
  SetupView& view = frame_.View();
  if (!frame_.DialogActive()) return;
  Memo& memo = view.MemoFtpCommands();
  memo.SetText("");
  SetMemoAvailability();
  if (memo.Enabled()) {
    const TIniFile& store = frame_.Store();
    const std::string key = view.ComboBoxJobName().Text() + "|" + DirFtpShown();
    std::vector<std::string> keys = store.ReadSection(key);
    // A job renamed or moved but not yet committed still has its lines
    // under the key it had.
    if (keys.empty()) {
      const std::string old = frame_.Jobs().JobInfo(key, JobItem::OldJobKey, KeyField::Either);
      if (!old.empty()) keys = store.ReadSection(old);
    }
    std::vector<std::string> lines;
    for (const std::string& k : keys) lines.push_back(ShownDetailLine(k));
    // Filled in one go, so nothing flickers; hiding the memo meanwhile would
    // also take the focus away from it when the person had just tabbed in.
    memo.SetText(JoinLines(lines));
  }
  memo.SetModified(false);
}

std::string ScriptDetailPage::SectionKeyShown() {
  const std::string key = frame_.View().ComboBoxJobName().Text() + "|" + DirFtpShown();
  // A renamed or moved job keeps its section under the old key until the
  // commit.
  const TDataRcd* entry = frame_.Jobs().FindJob(key, KeyField::Current, false, Lookup::ByJobKey);
  return entry ? JobStore::JobKeyOf(*entry, KeyField::Old) : key;
}

// ---- Direction and combo boxes ----

void ScriptDetailPage::RadioGroupSuUpDownClick() {
  const int index = frame_.View().RadioGroupSuUpDown().ItemIndex();
  if (directionMark_ == -1 || index == directionMark_) return;
  frame_.Marks().setupFtpId = ChangeMark::Changed;
  frame_.StorePresenter().DirFtp(false, index);  // the label beside the FTP ID box follows
  frame_.Values().currentJob = frame_.StorePresenter().FillJobCombo("");
  LoadDetailLines();
  directionMark_ = index;
}

void ScriptDetailPage::FollowCurrent(const std::string& ftpBefore, const std::string& jobBefore) {
  TIniVal& values = frame_.Values();
  if (values.currentFtp != ftpBefore) {
    values.currentJob = frame_.StorePresenter().FillJobCombo("");
    LoadDetailLines();
  } else if (values.currentJob != jobBefore) {
    LoadDetailLines();
  }
  if (frame_.Edit().mode == emAdd) SetMemoAvailability();
}

void ScriptDetailPage::Following(const std::function<void()>& step) {
  const TIniVal before = frame_.Values();
  step();
  FollowCurrent(before.currentFtp, before.currentJob);
}

void ScriptDetailPage::ComboBoxSuFtpChange() {
  Following([&] { frame_.Boxes().ComboBoxChange(frame_.SuFtpBox()); });
}

void ScriptDetailPage::ComboBoxSuFtpPick() {
  Following([&] { frame_.Boxes().ComboBoxPick(frame_.SuFtpBox()); });
}

void ScriptDetailPage::ComboBoxSuFtpExit() {
  Following([&] { frame_.Boxes().ComboBoxUpdate(frame_.SuFtpBox()); });
}

void ScriptDetailPage::ComboBoxSuFtpDblClick() {
  SetupView& view = frame_.View();
  frame_.ShowPage(pgFtpId);
  view.FocusControl("StringGridTcp");
}

void ScriptDetailPage::ComboBoxJobNameChange() {
  Following([&] { frame_.Boxes().ComboBoxChange(frame_.JobNameBox()); });
  // A name typed into an empty job box opens the memo at once: otherwise Tab
  // would pass over the still disabled memo, and the person could not reach
  // it from the keyboard.
  if (!frame_.View().MemoFtpCommands().Enabled()) SetMemoAvailability();
}

void ScriptDetailPage::ComboBoxJobNamePick() {
  Following([&] { frame_.Boxes().ComboBoxPick(frame_.JobNameBox()); });
}

void ScriptDetailPage::ComboBoxJobNameDropDown() {
  EditState& edit = frame_.Edit();
  if (!edit.textBeforeEdit.empty()) return;
  frame_.Marks().setupJobName = ChangeMark::Changed;
  edit.textBeforeEdit = frame_.View().ComboBoxJobName().Text();
}

void ScriptDetailPage::ComboBoxJobNameExit() { CommitJobBox(); }

void ScriptDetailPage::CommitJobBox() {
  ComboBox& box = frame_.View().ComboBoxJobName();
  TIniVal& values = frame_.Values();
  const std::string dirFtp = DirFtpShown();
  const std::string before = values.currentJob;
  const std::vector<std::string> itemsBefore = Items(box);
  frame_.Boxes().ComboBoxUpdate(frame_.JobNameBox());
  const std::string after = values.currentJob;
  const std::vector<std::string> itemsAfter = Items(box);

  // The commit step changes only the box's list; the job index must follow
  // it, or a name typed here would be lost at the commit.
  const bool beforeGone =
      !before.empty() && ListHolds(itemsBefore, before) && !ListHolds(itemsAfter, before);
  const bool afterNew =
      !Trim(after).empty() && !ListHolds(itemsBefore, after) && ListHolds(itemsAfter, after);
  JobStore& jobs = frame_.Jobs();
  // A name the index never held (the Add command's "New Job" being typed
  // over) has no job to rename: the typed name is a new job.
  const bool beforeKnown =
      jobs.FindJob(before + "|" + dirFtp, KeyField::Either, false, Lookup::ByJobKey) != nullptr;
  if (beforeGone && afterNew && beforeKnown) {
    jobs.RegisterJob(before + "|" + dirFtp, JobChange::Of(jsChange).Named(after).Selected());
  } else if (afterNew) {
    jobs.RegisterJob(after + "|" + dirFtp, JobChange::Of(jsAdd).Selected());
  } else if (beforeGone && beforeKnown) {
    jobs.RegisterJob(before + "|" + dirFtp, JobChange::Of(jsDelete));
  }
  if (!SameText(before, after) || beforeGone) LoadDetailLines();
}

// ---- Detail lines ----

void ScriptDetailPage::MemoFtpCommandsKeyDown(const KeyStroke& key) {
  if (key.CtrlAlone() && key.key == 'Z') {
    // The memo's own undo must not offer the main window's Undo again.
    frame_.Host().MarkUndoDone();
    return;
  }
  if (!IsEditingKey(key) || jobBackedUp_) return;
  jobBackedUp_ = true;
  const std::string section = SectionKeyShown();
  TIniFile& store = frame_.Store();
  if (SectionKeyCount(store, section) != -1) CopyOrRecaseSection(store, section, "~" + section);
  const std::string name = frame_.View().ComboBoxJobName().Text();
  // Without a name there is no job yet: OK names it.
  if (Trim(name).empty()) return;
  JobStore& jobs = frame_.Jobs();
  const std::string shown = name + "|" + DirFtpShown();
  // Lines typed for a name the index does not know make a new job, which a
  // Cancel removes again; a known job is marked changed.
  const bool known = jobs.FindJob(shown, KeyField::Either, false, Lookup::ByJobKey) != nullptr;
  jobs.RegisterJob(shown, JobChange::Of(known ? jsChange : jsAdd).Selected());
}

void ScriptDetailPage::WriteDetailLines(const std::string& section) {
  TIniFile& store = frame_.Store();
  store.EraseSection(section);
  for (const std::string& key :
       StoredDetailKeys(SplitLines(frame_.View().MemoFtpCommands().Text())))
    store.WriteString(section, key, "1");
}

void ScriptDetailPage::MemoFtpCommandsExit(const std::string& nextFocus) {
  if (!jobBackedUp_) return;
  jobBackedUp_ = false;
  SetupView& view = frame_.View();
  Memo& memo = view.MemoFtpCommands();

  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(memo.Text()))
    if (!TrimLeft(line).empty()) lines.push_back(TrimLeft(line));
  memo.SetText(JoinLines(lines));

  ComboBox& jobBox = view.ComboBoxJobName();
  const std::string job = jobBox.Text();
  // Lines typed without a job name wait for OK, which names the job.
  if (Trim(job).empty()) return;
  WriteDetailLines(SectionKeyShown());

  if (!lines.empty() || nextFocus == "CancelBtn") return;
  if (frame_.Message("No commands are defined for job \"" + job + "\".\rDelete job?",
                     MsgKind::Information, mbYes | mbNo, "Commands empty") != mrYes)
    return;
  frame_.Edit().mode = emDelete;
  frame_.Marks().setupJobName = ChangeMark::Changed;
  jobBox.SetItemIndex(-1);
  jobBox.SetText("");
  CommitJobBox();
}

// ---- OK ----

DetailSave ScriptDetailPage::Save(bool ftpIdRowChanged) {
  SetupView& view = frame_.View();
  ChangeMarkers& marks = frame_.Marks();
  TIniVal& values = frame_.Values();
  ComboBox& ftp = view.ComboBoxSuFtp();
  ComboBox& jobBox = view.ComboBoxJobName();
  Memo& memo = view.MemoFtpCommands();

  const bool changed = marks.setupFtpId == ChangeMark::Changed ||
                       marks.setupJobName == ChangeMark::Changed || memo.Modified() ||
                       ftpIdRowChanged;
  const std::vector<std::string> lines = StoredDetailKeys(SplitLines(memo.Text()));
  if (changed && Trim(ftp.Text()).empty() && (!Trim(jobBox.Text()).empty() || !lines.empty())) {
    frame_.Message("FTP name required", MsgKind::Error, mbOK, "Blank FTP Name");
    return DetailSave::Refused;
  }
  values.currentFtp = ftp.Text();
  values.currentDirFtp = DirFtpShown();

  if (Trim(jobBox.Text()).empty()) {
    const std::string key = frame_.Jobs().NewName(values.currentDirFtp, NameKind::Job);
    const std::string name = key.substr(0, key.find('|'));
    jobBox.SetItemIndex(-1);
    jobBox.SetText(name);
    // The lines typed without a name become the new job's.
    if (!lines.empty()) {
      frame_.Jobs().RegisterJob(name + "|" + values.currentDirFtp, JobChange::Of(jsAdd).Selected());
      if (jobBox.IndexOf(name) < 0) jobBox.SetItemIndex(jobBox.AddItem(name));
      WriteDetailLines(name + "|" + values.currentDirFtp);
    }
  }
  values.currentJob = jobBox.Text();

  if (changed) {
    if (marks.setupFtpId == ChangeMark::Changed) {
      const std::string text = ftp.Text();
      std::vector<std::string> items;
      for (const std::string& item : Items(ftp))
        if (!TrimLeft(item).empty()) items.push_back(TrimLeft(item));
      ftp.Clear();
      for (const std::string& item : items) ftp.AddItem(item);
      const int at = ftp.IndexOf(text);
      if (ftp.Count() > 0) ftp.SetItemIndex(at >= 0 ? at : 0);
    }
    if (marks.setupJobName == ChangeMark::Changed)
      frame_.StorePresenter().SelectShownJob(values.currentDirFtp);
  }
  return changed ? DetailSave::Saved : DetailSave::Unchanged;
}

}  // namespace ostrel
