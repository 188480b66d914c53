/*
 * Keeps the main window's FTP ID box, direction choice, job list and user ID box in step with the
 * store, and turns a finished edit in a bound combo box into an add, change or delete. Events set
 * change marks in the context. ComboBoxUpdate then commits: AliasRefused screens aliases, Decide
 * picks an action and asks the person when it is unclear, ApplyToList updates the box and its
 * current value, and ApplyFtpToStore writes an FTP ID's action to the store. A BoxBinding carries
 * the box, its kind, its current value, its change mark and an optional dir FTP source, so the
 * same steps serve the Setup dialog's boxes.
 */
#include "ui/main/selection_model.h"

#include <algorithm>

#include "store/store_routines.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {

// The key under which a section holds name, in its stored spelling; "" when
// it has none.
std::string StoredKey(const TIniFile& store, const std::string& section, const std::string& name) {
  // The name is compared with SameText, so the section's own spelling of the key is what is
  // returned.
  for (const auto& key : store.ReadSection(section))
    if (SameText(key, name)) return key;
  return "";
}

// Every "<USERID>" in any letter case becomes the prompt alias "<:USERID>".
std::string UserIdToPrompt(const std::string& text) {
  std::string out;
  const std::string up = UpperCase(text);
  std::size_t from = 0;
  // The search runs on an upper-cased copy at the same offsets, so the text around each match
  // keeps its spelling; 8 is the length of "<USERID>". Example: "a<userid>b" becomes
  // "a<:USERID>b".
  for (std::size_t at; (at = up.find("<USERID>", from)) != std::string::npos; from = at + 8)
    out += text.substr(from, at - from) + "<:USERID>";
  return out + text.substr(from);
}

}  // namespace

MainSelection::MainSelection(MainWindowView& view, JobStore& jobs, StoreContext& context,
                             TIniVal& values, Session& state)
    : view_(view),
      jobs_(jobs),
      context_(context),
      values_(values),
      state_(state),
      presenter_(view, jobs, context) {}

BoxBinding MainSelection::FtpBox() {
  // Only the FTP box carries a dir FTP source, which ApplyFtpToStore uses to build a new FTP ID's
  // job key.
  return {&view_.ComboBoxFtp(), BoxKind::MainFtp, &values_.currentFtp, &context_.marks.ftpId,
          [this](bool withFtp) { return presenter_.DirFtp(withFtp); }};
}

BoxBinding MainSelection::UserBox() {
  return {&view_.ComboBoxUserID(), BoxKind::MainUser, &values_.currentUser, &context_.marks.userId,
          nullptr};
}

std::uint16_t MainSelection::Ask(const std::string& text, MsgKind kind, unsigned buttons,
                                 const std::string& title) {
  return context_.messages->Show(text, kind, buttons, 0, title, context_.logFile);
}

void MainSelection::ShowJob(const std::string& key, bool showMessage) {
  presenter_.SelectCurrentJob(key, showMessage);
  // The FTP box's text is read after the presenter has chosen the FTP ID, and before the job list
  // is refilled for it.
  values_.currentFtp = view_.ComboBoxFtp().Text();
  RefillJobList();
}

void MainSelection::RefillJobList(const std::string& dirFtp) {
  values_.currentDirFtp = presenter_.DirFtp(true);
  values_.currentJob = presenter_.FillJobList(dirFtp.empty() ? values_.currentDirFtp : dirFtp);
}

std::string MainSelection::FirstSelectedJob() const {
  ListBox& list = view_.ListBoxJobName();
  const int at = FirstSelected(list);
  // Empty when no job is selected.
  return at < 0 ? "" : list.Item(at);
}

void MainSelection::EnableRunButtons(bool enable) {
  for (Button* b : {&view_.BitBtnEditScript(), &view_.BitBtnRun()})
    b->SetEnabled(enable && b->Visible());
}

void MainSelection::MakeCurrent(const BoxBinding& b, int index) {
  b.box->SetItemIndex(index);
  *b.current = b.box->Item(index);
  // Only a change of FTP ID changes which jobs are listed, so only the FTP box refills the list.
  if (b.kind == BoxKind::MainFtp) RefillJobList();
}

// ---- Events ----

void MainSelection::RadioGroupUpDownClick() {
  // While Setup is loaded the list is not refilled, but the direction change is still marked.
  if (!edit_.setupLoaded) RefillJobList();
  context_.marks.direction = ChangeMark::Changed;
}

void MainSelection::ComboBoxChange(const BoxBinding& b) {
  // Text set while a box is being filled is not the person's, so it marks nothing.
  if (*b.marker == ChangeMark::Filling) return;
  *b.marker = ChangeMark::Changed;
  ComboBox& box = *b.box;
  const std::string text = box.Text();
  if (b.InMainWindow()) {
    bool undo = false;
    if (edit_.mode == emNone || edit_.mode == emChange) {
      const int at = box.ItemIndex();
      // Undo is offered when the text differs from the current value and the box selects no item
      // or the current one. In the add modes it is offered for anything but a single space.
      undo = text != *b.current && (at < 0 || box.Item(at) == *b.current);
    } else if (edit_.mode == emAdd || edit_.mode == emAddFromList) {
      undo = text != " ";
    }
    view_.EditMenuUndo().SetEnabled(undo);
  }
  if (edit_.mode == emNone) {
    const int at = box.IndexOf(text);
    // With no edit under way, typing an entry's text makes it current at once. During an edit the
    // text is kept, and the one before it becomes editTextBeforePick for ComboBoxPick.
    if (at >= 0) MakeCurrent(b, at);
  } else {
    edit_.editTextBeforePick = edit_.editText;
    edit_.editText = text;
  }
  if (b.kind == BoxKind::MainFtp) {
    // Run and View script are enabled only while the FTP box holds non-blank text.
    EnableRunButtons(!Trim(text).empty());
    context_.marks.jobList = ChangeMark::Changed;
  }
}

void MainSelection::ComboBoxPick(const BoxBinding& b) {
  // Only a delete or change edit treats a pick from the drop-down as ending the edit.
  if (edit_.mode != emDelete && edit_.mode != emChange) return;
  const std::string picked = b.box->Text();
  // The edit in progress ends with what was typed before the pick.
  b.box->SetItemIndex(-1);
  // Putting back the text typed before the pick lets ComboBoxUpdate commit it; only then is the
  // picked entry made current.
  b.box->SetText(edit_.editTextBeforePick);
  ComboBoxUpdate(b);
  const int at = b.box->IndexOf(picked);
  if (at >= 0) MakeCurrent(b, at);
}

void MainSelection::ComboBoxFtpDblClick() {
  // Does nothing while Setup is disabled. The typed FTP ID is committed before Setup opens.
  if (!view_.BitBtnSetup().Enabled()) return;
  ComboBoxUpdate(FtpBox());
  AskSetup(openSetup, "2,1");
}

void MainSelection::ListBoxJobNameClick() {
  context_.marks.jobList = ChangeMark::Changed;
  values_.currentJob = FirstSelectedJob();
}

void MainSelection::ListBoxJobNameExit() { presenter_.TakeListSelection(values_.currentDirFtp); }

void MainSelection::ListBoxJobNameDblClick() {
  if (!view_.BitBtnSetup().Enabled()) return;
  // The list's selection is handed to the presenter before Setup opens, as when the list loses
  // focus.
  ListBoxJobNameExit();
  AskSetup(openSetup, "0,2");
}

void MainSelection::FormActivate() {
  if (state_.runStatus == rsGoOn) RefillJobList();
}

// ---- The commit step ----

bool MainSelection::AliasRefused(const BoxBinding& b) {
  ComboBox& box = *b.box;
  // Only the first "<...>" pair is checked. In the user box an alias is turned into the prompt
  // alias and accepted; Setup's parameter box accepts aliases as typed.
  const std::string alias = Trim(ExtractBetween(box.Text(), "<", ">", 1));
  if (alias.empty()) return false;
  if (b.IsUserBox()) {
    box.SetText(UserIdToPrompt(box.Text()));
    return false;
  }
  if (b.kind == BoxKind::SetupParm) return false;
  const char* where = b.kind == BoxKind::SetupJob ? "Job Name" : "FTP ID";
  Ask("Alias (\"<" + alias + ">\") not allowed in " + where + " combo box.", MsgKind::Error, mbOK,
      "Invalid Alias");
  // A refused alias puts the current value back, selected when the list holds it.
  const int at = box.IndexOf(*b.current);
  if (at >= 0) box.SetItemIndex(at);
  box.SetText(*b.current);
  return true;
}

BoxAction MainSelection::Decide(const BoxBinding& b, const std::string& rawOld,
                                const std::string& text) {
  ComboBox& box = *b.box;
  const std::string old = Trim(rawOld);
  int mode = edit_.mode;
  // Emptying the text during a change ends the change mode, so the empty text is then judged as
  // outside an edit.
  if (mode == emChange && text.empty()) mode = edit_.mode = emNone;
  const bool editing = mode == emAdd || mode == emDelete || mode == emChange;
  const int newAt = box.IndexOf(text);
  const bool newInList = newAt >= 0;

  // A user ID change with no old value can only add.
  if (mode == emChange && b.IsUserBox() && old.empty()) return BoxAction::Add;
  if (editing && b.IsUserBox() && mode == emDelete && old.empty()) return BoxAction::None;
  // Renaming onto another existing entry is refused; renaming onto the same entry, as a change of
  // letter case does, goes ahead.
  if (mode == emChange && newInList && newAt != box.IndexOf(old)) {
    Ask("\"" + box.Item(newAt) + "\" already exists, change ignored.", MsgKind::Error, mbOK,
        "Change validation");
    return BoxAction::None;
  }
  // In an edit mode the mode decides without asking, and empty text deletes.
  if (editing && !text.empty())
    return mode == emAdd      ? BoxAction::Add
           : mode == emDelete ? BoxAction::Delete
                              : BoxAction::Change;
  if (editing) return BoxAction::Delete;

  if (text.empty() && !b.IsUserBox()) {
    if (box.IndexOf(old) < 0) return BoxAction::None;
    // An old value that is a single space is deleted without asking; any other needs a Yes.
    if (rawOld == " ") return BoxAction::Delete;
    return Ask("Delete \"" + old + "\"?", MsgKind::Confirmation, mbYes | mbNo, "Delete record") ==
                   mrYes
               ? BoxAction::Delete
               : BoxAction::None;
  }
  if (old.empty()) {
    if (newInList) return BoxAction::None;
    // A box with at most one entry takes the new text without asking.
    if (box.Count() <= 1) return BoxAction::Add;
    return Ask("Add \"" + text + "\"?", MsgKind::Confirmation, mbYes | mbNo, "Add record") == mrYes
               ? BoxAction::Add
               : BoxAction::None;
  }
  // Example: old "A", typed "B", two entries. Yes adds "B" beside "A", No renames "A" to "B",
  // Cancel keeps "A". An old value starting with the placeholder is renamed at once.
  if (newInList || box.Count() >= 2) {
    if (text == old) return BoxAction::None;
    if (StartsWithText(old, b.Placeholder())) return BoxAction::Change;
    switch (Ask("Add \"" + text + "\"  or\rChange \"" + old + "\" To \"" + text + "\"",
                MsgKind::Confirmation, mbYes | mbNo | mbCancel, "Add or change")) {
      case mrYes:
        return BoxAction::Add;
      case mrNo:
        return BoxAction::Change;
      default:
        return BoxAction::None;
    }
  }
  // A placeholder is named by the first name typed over it, also when it is
  // the only entry: a new FTP ID's one job "New Job" is renamed, not joined
  // by a second job beside an empty one.
  if (StartsWithText(old, b.Placeholder()) && text != old) return BoxAction::Change;
  // Reached with at most one entry and an old value that is not a placeholder: the text is added
  // beside it.
  return BoxAction::Add;
}

void MainSelection::ApplyToList(const BoxBinding& b, BoxAction action, const std::string& oldValue,
                                const std::string& text) {
  ComboBox& box = *b.box;
  switch (action) {
    case BoxAction::None: {
      // None puts the box back on its old value, so a refused or declined edit leaves no trace.
      const int at = box.IndexOf(oldValue);
      if (at >= 0) box.SetItemIndex(at);
      box.SetText(oldValue);
      return;
    }
    case BoxAction::Add:
      box.SetItemIndex(box.AddItem(text));
      break;
    case BoxAction::Delete: {
      const int at = box.IndexOf(oldValue);
      if (at >= 0) box.DeleteItem(at);
      // The user box is not left empty: deleting its last entry adds the committed text in its
      // place.
      if (box.Count() == 0 && b.IsUserBox()) box.AddItem(text);
      // The entry that took the deleted one's place is selected, or else the last one; a missing
      // old value counts as 0. Example: deleting index 2 of 3 selects index 1.
      if (box.Count() > 0) box.SetItemIndex(std::min(std::max(at, 0), box.Count() - 1));
      break;
    }
    case BoxAction::Change: {
      // Change is delete then add, so the renamed entry goes wherever AddItem puts it.
      const int at = box.IndexOf(oldValue);
      if (at >= 0) box.DeleteItem(at);
      box.SetItemIndex(box.AddItem(text));
      break;
    }
  }
  *b.current = box.Text();
}

void MainSelection::ApplyFtpToStore(const BoxBinding& b, BoxAction action,
                                    const std::string& oldValue, const std::string& text) {
  const bool mainWindow = b.kind == BoxKind::MainFtp;
  if (action == BoxAction::None) return;
  TIniFile& store = jobs_.Store();
  // Only the first action sets the flag. Backups are taken only when that action is an add or
  // change from the main window, so a delete first means no backup later.
  if (!values_.ftpBackupFlag) {
    values_.ftpBackupFlag = true;
    // The Setup dialog made its own backups when it opened.
    if (mainWindow && (action == BoxAction::Add || action == BoxAction::Change))
      for (const char* s : {"Addr", "Password", "FtpUserID"})
        CopySection(store, s, std::string("~") + s);
  }
  switch (action) {
    case BoxAction::Add:
      // A new FTP ID is registered as a job key with an empty job name ("|", then the dir FTP and
      // the ID), then given its entries in the store.
      jobs_.RegisterJob("|" + (b.dirFtp ? b.dirFtp(false) : "") + text,
                        JobChange::Of(jsNochange).Selected());
      EnsureFtpEntries(store, text);
      break;
    case BoxAction::Delete:
      // The FTP ID's jobs are marked deleted in the index before its entries leave the store.
      jobs_.ChangeFtpJobs(oldValue, JobChange::Of(jsDelete));
      DeleteFtpId(store, oldValue, false, values_.ftpBackupFlag);
      break;
    case BoxAction::Change:
      jobs_.ChangeFtpJobs(oldValue, JobChange::Of(kFtpRenamed).MovedTo(text));
      for (const char* s : {"Addr", "Password", "FtpUserID"}) {
        // Each section's entry is found in its stored spelling, moved under the new name with its
        // value, and skipped when absent.
        const std::string key = StoredKey(store, s, oldValue);
        if (key.empty()) continue;
        const std::string value = store.ReadString(s, key, "");
        DeleteKey(store, s, key, DeleteBy::Key);
        store.WriteString(s, text, value);
      }
      break;
    case BoxAction::None:
      break;
  }
}

void MainSelection::ComboBoxUpdate(const BoxBinding& b) {
  // Only a box marked Changed is committed.
  if (*b.marker != ChangeMark::Changed) return;
  // Leaving the box for Cancel drops the edit, unless the window is committing on close.
  if (b.InMainWindow() && view_.FocusedControl() == "BitBtnCancel" && !edit_.committingOnClose)
    return;
  if (AliasRefused(b)) return;

  ComboBox& box = *b.box;
  const std::string raw = box.Text();
  std::string text = Trim(raw);
  const int at = box.IndexOf(text);
  // When the text names an entry, outside a change it takes the entry's own spelling. In a change
  // it keeps the typed spelling, and the change mode ends only when both spellings match.
  if (at >= 0) {
    if (edit_.mode == emChange) {
      if (box.Item(at) == text) edit_.mode = emNone;
      box.SetItemIndex(at);
      box.SetText(text);  // a change of letter case keeps what was typed
    } else {
      box.SetItemIndex(at);
      text = box.Item(at);
    }
  }
  // An add started from the list is committed as a plain add.
  if (edit_.mode == emAddFromList) edit_.mode = emAdd;

  const std::string oldValue = *b.current;
  // Re-entering the current value commits nothing; on the FTP box, trimmed spaces still refill the
  // list.
  if (text == oldValue && box.IndexOf(oldValue) >= 0) {
    box.SetText(text);
    if (b.kind == BoxKind::MainFtp && raw != text) RefillJobList();
    return;
  }

  // In read-only mode every commit becomes None, which puts the old value back.
  BoxAction action = context_.readOnlyMode ? BoxAction::None : Decide(b, oldValue, text);
  // The last FTP ID in the box cannot be deleted; the box keeps it.
  if (action == BoxAction::Delete && b.IsFtpBox() && box.Count() <= 1 &&
      box.IndexOf(oldValue) >= 0) {
    Ask("At least one FTP ID is required. Cannot delete \"" + Trim(oldValue) + "\".",
        MsgKind::Error, mbOK, "Delete last FTP ID");
    action = BoxAction::None;
  }
  ApplyToList(b, action, oldValue, text);
  // The edit mode ends before the store is written, whatever the action.
  edit_.mode = emNone;
  // Either FTP ID box adds, renames and deletes FTP IDs for real.
  if (b.IsFtpBox()) ApplyFtpToStore(b, action, oldValue, text);
  if (b.kind == BoxKind::MainFtp) {
    // The run buttons follow whether any FTP ID is left, and the job list is refilled for the FTP
    // ID now shown.
    EnableRunButtons(box.Count() > 0);
    RefillJobList();
  }
}

}  // namespace ostrel
