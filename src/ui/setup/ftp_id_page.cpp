#include "ui/setup/ftp_id_page.h"

#include <vector>

#include "platform/own_known_hosts.h"
#include "store/certificate_pins.h"
#include "store/store_routines.h"
#include "ui/setup/combine_rules.h"
#include "ui/setup/ftp_id_pin.h"
#include "ui/setup/grid_rows.h"
#include "ui/setup/script_detail_page.h"
#include "ui/setup/setup_page_services.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr int kCols = 4;
const char* const kHeaders[kCols] = {"FTP ID", "FTP address", "Ftp UserID", "Password"};
const char* const kSections[] = {"Addr", "FtpUserID", "Password"};  // columns 1 to 3

// The FTP ID of a dir FTP: what follows its direction word.
std::string FtpOfDirFtp(const std::string& dirFtp) {
  for (const char* word : {kUpLoad, kDownLoad})
    if (StartsWithText(dirFtp, word)) return dirFtp.substr(std::string(word).size());
  return dirFtp;
}

// A job that holds nothing: the placeholder "New Job" (or "New Job~n") that
// a new FTP ID starts with, never given a line.
bool EmptyPlaceholder(const TIniFile& store, const TDataRcd& job) {
  return StartsWithText(job.name, "New Job") &&
         SectionKeyCount(store, JobStore::JobKeyOf(job, KeyField::Old)) <= 0 &&
         SectionKeyCount(store, JobStore::JobKeyOf(job, KeyField::Current)) <= 0;
}

// Before merged's jobs join survivor's: an empty placeholder stays only while
// its FTP ID would have no other job, so that the merge neither brings a
// "New Job~1" nor keeps an empty job beside real ones.
void DropEmptyPlaceholders(JobStore& jobs, const TIniFile& store, const std::string& merged,
                           const std::string& survivor) {
  std::vector<const TDataRcd*> mergedJobs, survivorJobs;
  for (const TDataRcd* e : jobs.Index().Entries()) {
    if (e->state == jsDelete) continue;
    const std::string ftp = FtpOfDirFtp(e->dirFtp);
    if (SameText(ftp, merged))
      mergedJobs.push_back(e);
    else if (SameText(ftp, survivor))
      survivorJobs.push_back(e);
  }
  auto anyReal = [&store](const std::vector<const TDataRcd*>& list) {
    for (const TDataRcd* e : list)
      if (!EmptyPlaceholder(store, *e)) return true;
    return false;
  };
  std::vector<std::string> dropped;
  if (!survivorJobs.empty())
    for (const TDataRcd* e : mergedJobs)
      if (EmptyPlaceholder(store, *e)) dropped.push_back(JobStore::JobKeyOf(*e, KeyField::Current));
  if (anyReal(mergedJobs))
    for (const TDataRcd* e : survivorJobs)
      if (EmptyPlaceholder(store, *e)) dropped.push_back(JobStore::JobKeyOf(*e, KeyField::Current));
  for (const std::string& key : dropped) jobs.RegisterJob(key, JobChange::Of(jsDelete));
}

}  // namespace

Grid& FtpIdPage::GridView() { return frame_.View().StringGridTcp(); }

void FtpIdPage::Load(bool dialogLoad) {
  Grid& grid = GridView();
  ComboBox& box = frame_.View().ComboBoxSuFtp();
  TIniFile& store = frame_.Store();
  GridRows rows(frame_, grid, entry_, 1);

  const int count = box.Count();
  const int current = std::max(box.IndexOf(box.Text()), 0);
  entry_.changed = ChangeMark::Filling;
  grid.SetRowCount(count + 2);
  for (int c = 0; c < kCols; ++c) grid.SetCell(c, 0, kHeaders[c]);
  for (int i = 0; i < count; ++i) {
    const std::string name = box.Item(i);
    grid.SetCell(0, i + 1, name);
    for (int c = 1; c < kCols; ++c)
      grid.SetCell(c, i + 1, store.ReadString(kSections[c - 1], name, ""));
  }
  for (int c = 0; c < kCols; ++c) grid.SetCell(c, count + 1, "");

  grid.SetCurrent(0, current + 1);
  entry_.changed = ChangeMark::Changed;
  if (count > 0) box.SetItemIndex(current);
  rows.Remember(0, current + 1);
  if (dialogLoad) entry_.changed = ChangeMark::Unchanged;
  frame_.View().OKBtn().SetEnabled(grid.RowCount() >= 3);
  ShowPin(grid.Row());
}

std::string FtpIdPage::FtpIdOfRow(int row) {
  Grid& grid = GridView();
  // The header and the blank row at the end name no FTP ID.
  if (row < 1 || row >= grid.RowCount() - 1) return "";
  return Trim(grid.Cell(0, row));
}

void FtpIdPage::ShowPin(int row) {
  SetupView& view = frame_.View();
  const std::string ftpId = FtpIdOfRow(row);
  // An FTP ID typed but not yet written has nothing of its own in the store.
  const bool stored = !ftpId.empty() && frame_.Store().Find("Addr", ftpId).has_value();
  const FtpIdPin pin = stored ? FindPin(frame_.Store(), ftpId, OwnKnownHostsFile()) : FtpIdPin{};
  view.LabelTrustedPin().SetCaption(pin.text);
  view.BitBtnForgetPin().SetEnabled(pin.kind != PinKind::None &&
                                    !frame_.Host().Context().readOnlyMode);
}

void FtpIdPage::BitBtnForgetPinClick() {
  if (frame_.Host().Context().readOnlyMode) return;
  const std::string ftpId = FtpIdOfRow(GridView().Row());
  const std::string file = OwnKnownHostsFile();
  const FtpIdPin pin = ftpId.empty() ? FtpIdPin{} : FindPin(frame_.Store(), ftpId, file);
  if (pin.kind == PinKind::None) {
    ShowPin(GridView().Row());
    return;
  }
  const std::string what = pin.kind == PinKind::Certificate ? "certificate" : "host key";
  if (frame_.Message("Forget the " + what + " trusted for \"" + ftpId +
                         "\"?\rThe next run will show the server's " + what +
                         " again and ask whether to trust it.",
                     MsgKind::Confirmation, mbYes | mbNo, "Forget") != mrYes) {
    return;
  }
  std::string error;
  if (!ForgetPin(frame_.Store(), ftpId, pin, file, error))
    frame_.Message(error, MsgKind::Error, mbOK, "Forget");
  ShowPin(GridView().Row());
}

void FtpIdPage::StringGridTcpSetEditText(int col, int row, const std::string& text) {
  Grid& grid = GridView();
  GridRows(frame_, grid, entry_, 1).Typed(col, row, text);
  // OK needs at least one FTP ID above the blank row.
  frame_.View().OKBtn().SetEnabled(grid.RowCount() >= 3);
}

bool FtpIdPage::StringGridTcpSelectCell(int col, int row) {
  Grid& grid = GridView();
  if (row < 1) return false;
  if (grid.Col() == 0 && !Trim(grid.Cell(0, grid.Row())).empty() && entry_.pendingRow < 0)
    DuplicateCheck();
  if (!entry_.combinePending.empty() && entry_.pendingRow >= 0) {
    // The renamed row is gone: the merge is written and the survivor's row
    // becomes the current one instead of the cell asked for, whose row index
    // moved.
    const int survivor = entry_.pendingRow;
    RowCommit(0, survivor);
    grid.SetCurrent(0, survivor);
    frame_.SetUndoEnabled(false);
    return false;
  }
  if (row >= grid.RowCount()) {
    // A refused new name took its blank row away; the move cannot land there.
    const int back = entry_.pendingRow >= 0 ? entry_.pendingRow : grid.RowCount() - 1;
    RowCommit(0, back);
    grid.SetCurrent(0, back);
    entry_.pendingRow = -1;
    frame_.SetUndoEnabled(false);
    return false;
  }
  RowCommit(col, row);
  frame_.SetUndoEnabled(false);
  // The line under the grid follows the row the move lands on.
  ShowPin(row);
  return true;
}

void FtpIdPage::StringGridTcpEnter() {
  Grid& grid = GridView();
  if (entry_.row < 0) GridRows(frame_, grid, entry_, 1).Remember(grid.Col(), grid.Row());
  workedOn_.clear();
  frame_.SetUndoEnabled(false);
}

void FtpIdPage::StringGridTcpExit(const std::string& nextFocus) {
  if (nextFocus == "CancelBtn") return;
  Grid& grid = GridView();
  okFocus_ = nextFocus == "OKBtn";
  if (okFocus_) StringGridTcpSelectCell(grid.Col(), grid.Row());
  RowCommit(grid.Col(), grid.Row());
  okFocus_ = false;

  TIniVal& values = frame_.Values();
  ComboBox& box = frame_.View().ComboBoxSuFtp();
  std::string name = grid.Row() < grid.RowCount() ? grid.Cell(0, grid.Row()) : "";
  // The FTP ID the person worked on goes on with them: the row last written
  // here, not the next row Tab moved on to; and the blank row, reached by
  // tabbing past the last FTP ID, chooses nothing, so the current one stays.
  auto listed = [&grid](const std::string& ftp) {
    for (int r = 1; r < grid.RowCount() - 1; ++r)
      if (grid.Cell(0, r) == ftp) return true;
    return false;
  };
  if (!workedOn_.empty() && listed(workedOn_))
    name = workedOn_;
  else if (Trim(name).empty() && listed(values.currentFtp))
    name = values.currentFtp;
  if (entry_.changed != ChangeMark::Changed) {
    if (name != values.currentFtp) frame_.Marks().setupFtpId = ChangeMark::Changed;
  } else {
    // With the bar the direction is read from the key even when the FTP ID
    // has no job in that direction yet.
    SetupStorePresenter presenter = frame_.StorePresenter();
    const CurrentJob current =
        presenter.SelectCurrentJob("|" + presenter.DirFtp(false) + name, true);
    // The sample content written for an emptied store has jobs to run.
    if (current.sampleAdded) frame_.Host().EnableRunButtons();
  }
  if (name.empty() || name != values.currentFtp) {
    const int at = name.empty() ? (box.Count() > 0 ? 0 : -1) : box.IndexOf(name);
    if (at >= 0) box.SetItemIndex(at);
    box.SetText(name.empty() ? (at >= 0 ? box.Item(at) : "") : name);
    values.currentFtp = box.Text();
  }
  values.currentJob = frame_.StorePresenter().FillJobCombo(values.currentJob);
  detail_.LoadDetailLines();
  ShowPin(grid.Row());
}

void FtpIdPage::DuplicateCheck() {
  Grid& grid = GridView();
  GridRows rows(frame_, grid, entry_, 1);
  const int row = grid.Row();
  const int other = rows.CleanNameAndFindDuplicate(1);
  if (other < 0) return;
  const bool hadName = entry_.row == row && !entry_.rowKey.empty();
  if (hadName) {
    // An existing FTP ID renamed onto another: the user may merge the two.
    entry_.pendingRow = other;
    CombineRules combine(grid, entry_, frame_.View().Form().Caption());
    if (frame_.DialogsOf().ShowCombine(combine) == mrOk) {
      entry_.combinePending = entry_.rowKey;
      rows.RemoveRow(row);
      const int survivor = other > row ? other - 1 : other;
      entry_.pendingRow = survivor;
      entry_.row = survivor;
      entry_.col = 0;
      entry_.rowKey = entry_.cellText = grid.Cell(0, survivor);
      grid.SetCurrent(0, survivor);
    } else {
      grid.SetCell(0, row, entry_.rowKey);
      entry_.pendingRow = -1;
    }
    return;
  }
  frame_.Message("Duplicate FTP ID entered.\rAdd ignored.", MsgKind::Error, mbOK, "Duplicate ID");
  for (int c = 0; c < kCols; ++c) grid.SetCell(c, row, "");
  entry_.pendingRow = other;
  if (row == grid.RowCount() - 2) grid.SetRowCount(grid.RowCount() - 1);
}

bool FtpIdPage::DeleteRow(const std::string& name, bool ask, int row) {
  Grid& grid = GridView();
  if (!frame_.DialogActive()) return false;
  if (grid.RowCount() <= 3) {
    frame_.Message("At least one FTP ID is required. Cannot delete \"" + name + "\".",
                   MsgKind::Error, mbOK, "Delete last FTP ID", false);
    return false;
  }
  return GridRows(frame_, grid, entry_, 1).ConfirmAndRemove(name, ask, row);
}

void FtpIdPage::RowCommit(int col, int row) {
  Grid& grid = GridView();
  GridRows rows(frame_, grid, entry_, 1);
  if (entry_.row < 0 || entry_.changed == ChangeMark::Filling) {
    rows.Remember(col, row);
    return;
  }
  rows.TrimRemembered();
  const int left = entry_.row;
  const bool leftExists = left < grid.RowCount();
  if (col == entry_.col && row == left && leftExists && grid.Cell(col, row) == entry_.cellText &&
      !okFocus_ && entry_.combinePending.empty())
    return;

  int rememberRow = entry_.combinePending.empty() ? row : entry_.pendingRow;
  bool deleted = false;
  if (!entry_.rowKey.empty() && entry_.combinePending.empty() && leftExists &&
      TrimLeft(grid.Cell(0, left)).empty()) {
    deleted = DeleteRow(entry_.rowKey, true, left);
    if (!deleted) {
      grid.SetCell(0, left, entry_.rowKey);
    } else if (row > left) {
      rememberRow = row - 1;
      entry_.pendingRow = rememberRow;
    }
  }

  const std::string nowText = deleted || !leftExists ? "" : grid.Cell(entry_.col, left);
  // A data row: neither the header nor the blank row at the end (a row that
  // was just deleted still counts).
  const bool dataRow = left >= 1 && (deleted || left < grid.RowCount() - 1);
  if (dataRow && (nowText != entry_.cellText || !entry_.combinePending.empty()))
    WriteStore(left, nowText);

  rows.Remember(col, std::min(rememberRow, grid.RowCount() - 1));
}

void FtpIdPage::WriteStore(int left, const std::string& nowText) {
  Grid& grid = GridView();
  TIniFile& store = frame_.Store();
  JobStore& jobs = frame_.Jobs();
  TIniVal& values = frame_.Values();
  entry_.changed = ChangeMark::Changed;
  values.ftpBackupFlag = true;
  const std::string& old = entry_.rowKey;

  if (!entry_.combinePending.empty()) {
    // The renamed FTP ID goes; the survivor keeps the values the combine
    // dialog left in its row and takes over the jobs.
    const int row = entry_.pendingRow >= 0 ? entry_.pendingRow : left;
    const std::string survivor = grid.Cell(0, row);
    const std::string merged = entry_.combinePending;
    DeleteFtpId(store, merged, false, values.ftpBackupFlag);
    for (int c = 1; c < kCols; ++c)
      store.WriteString(kSections[c - 1], survivor, grid.Cell(c, row));
    DropEmptyPlaceholders(jobs, store, merged, survivor);
    jobs.ChangeFtpJobs(merged, JobChange::Of(kFtpRenamed).MovedTo(survivor));
    entry_.combinePending.clear();
    workedOn_ = survivor;
    return;
  }
  if (!old.empty() && !nowText.empty()) {
    const std::string name = grid.Cell(0, left);
    // A change of letter case alone is a rename too: the keys take the new spelling.
    // The certificate trusted for the site goes with it to its new name.
    const std::optional<std::string> pin = store.Find(kCertificatePinsSection, old);
    if (name != old) DeleteFtpId(store, old, false, values.ftpBackupFlag);
    if (name != old && pin) store.WriteString(kCertificatePinsSection, name, *pin);
    store.WriteString("Addr", name, grid.Cell(1, left));
    for (int c = 2; c < kCols; ++c)
      if (!grid.Cell(c, left).empty())
        store.WriteString(kSections[c - 1], name, grid.Cell(c, left));
    if (entry_.col == 0) jobs.ChangeFtpJobs(old, JobChange::Of(jsChange).MovedTo(name));
    workedOn_ = name;
    return;
  }
  if (!old.empty()) {
    workedOn_ = entry_.col == 0 ? "" : old;
    switch (entry_.col) {
      case 0:
        jobs.ChangeFtpJobs(old, JobChange::Of(jsDelete).WithFtpId());
        // An FTP ID without jobs is not reached through its jobs.
        DeleteFtpId(store, old, false, values.ftpBackupFlag);
        break;
      case 1:
        store.WriteString("Addr", old, "");
        break;
      default:
        DeleteKey(store, kSections[entry_.col - 1], old, DeleteBy::Key);
        break;
    }
    return;
  }
  const std::string name = grid.Cell(0, left);
  if (nowText.empty() || name.empty()) return;
  for (int c = 1; c < kCols; ++c) store.WriteString(kSections[c - 1], name, grid.Cell(c, left));
  workedOn_ = name;
  // A new FTP ID starts with one job in the direction shown.
  const std::string key = jobs.NewName(frame_.StorePresenter().DirFtp(false) + name, NameKind::Job);
  jobs.RegisterJob(key, JobChange::Of(jsAdd).Selected());
}

}  // namespace ostrel
