/*
 * Routes the main window's Edit, Setup and Help menu items to handlers, and prepares the Edit,
 * pop-up and File menus just before they open. Each edit handler asks Focused() for the control
 * with the focus, then acts by its kind. Text controls and grids are changed directly. Combo boxes
 * and the job list instead get a mode in selection_.Edit() and a call into the selection model or
 * the job index. Read Only mode stops Add, Change and Delete on lists and combo boxes. Setup
 * commits pending marks, runs the dialog service, and RefreshAfterSetup puts the direction, FTP
 * box and job list back in line with the dir FTP the outcome selects.
 */
#include "ui/main/edit_commands.h"

#include <map>

#include "store/store_routines.h"
#include "ui/help/help_request.h"
#include "ui/main/clipboard_commands.h"
#include "ui/main/menu_rules.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {

// Stands in when no clipboard was given: holds nothing, keeps nothing.
class NoClipboard : public Clipboard {
 public:
  void Clear() override {}
  bool HasText() const override { return false; }
  std::string Text() const override { return ""; }
  void SetText(const std::string&) override {}
};

// The function-local static gives every caller without a clipboard one shared NoClipboard that
// lives as long as the program; the Edit menu then sees no text to paste.
Clipboard& ClipboardOf(const EditServices& services) {
  static NoClipboard none;
  return services.clipboard ? *services.clipboard : none;
}

}  // namespace

EditCommands::EditCommands(MainWindowView& view, MainSelection& selection, JobStore& jobs,
                           StoreContext& context, TIniVal& values, Session& state, Dialogs& dialogs,
                           EditServices& services)
    : view_(view),
      selection_(selection),
      jobs_(jobs),
      context_(context),
      values_(values),
      state_(state),
      dialogs_(dialogs),
      services_(services) {
  // The lambda captures this, so selection_.openSetup may be called only while this object exists.
  selection_.openSetup = [this](const std::string& page) { return SetupOn(page); };
}

std::uint16_t EditCommands::Ask(const std::string& text, MsgKind kind, unsigned buttons,
                                const std::string& title) {
  // Help context is always 0 here; callers compare the returned button with mrYes.
  return context_.messages->Show(text, kind, buttons, 0, title, context_.logFile);
}

FocusedTarget EditCommands::Focused() {
  // A window other than the main one takes over by setting activeFocus; clearing it returns the
  // commands to the main window's controls.
  return activeFocus ? activeFocus() : MainWindowFocus(view_, selection_);
}

std::string EditCommands::FirstSelectedJob() const {
  ListBox& list = view_.ListBoxJobName();
  const int at = FirstSelected(list);
  // FirstSelected gives a negative index when nothing is selected, which yields an empty name.
  return at < 0 ? "" : list.Item(at);
}

// ---- Menus ----

bool EditCommands::MenuOpen(const std::string& menu) {
  if (menu == "FileMenu") {
    // File menu opening always prepares the schedule items as not on the job list.
    PrepareFileMenu(view_, state_.viewScriptOption, static_cast<bool>(services_.history));
    PrepareScheduleItems(view_, static_cast<bool>(services_.schedule), false);
    return true;
  }
  // Any other menu name returns false, so the caller prepares that menu itself.
  if (menu != "EditMenu" && menu != "PopupMenu") return false;
  const FocusedTarget t = Focused();
  EditMenuInputs in;
  // The enabled items follow from the focused control, the current edit state and Read Only mode
  // together.
  in.capabilities = CapabilitySet(t, selection_.Edit(), context_.readOnlyMode);
  in.readOnlyMode = context_.readOnlyMode;
  in.editMode = selection_.Edit().mode;
  in.clipboardHasText = ClipboardOf(services_).HasText();
  in.focusOnListBox = t.kind == FocusKind::ListBox;
  PrepareEditMenus(view_, in);
  // The Setup dialog's and the viewer's lists are not the jobs to schedule.
  const bool onJobList = !activeFocus && t.kind == FocusKind::ListBox;
  PrepareScheduleItems(view_, static_cast<bool>(services_.schedule), onJobList);
  return true;
}

bool EditCommands::Command(const std::string& sender) {
  using Handler = void (EditCommands::*)();
  // Built once on first use; the Edit menu and pop-up menu items of the same command share one
  // handler.
  static const std::map<std::string, Handler> kCommands = {
      {"EditMenuUndo", &EditCommands::Undo},
      {"PopupMenuUndo", &EditCommands::Undo},
      {"EditMenuCut", &EditCommands::Cut},
      {"PopupMenuCut", &EditCommands::Cut},
      {"EditMenuCopy", &EditCommands::Copy},
      {"PopupMenuCopy", &EditCommands::Copy},
      {"EditMenuPaste", &EditCommands::Paste},
      {"PopupMenuPaste", &EditCommands::Paste},
      {"EditMenuAdd", &EditCommands::Add},
      {"PopupMenuAdd", &EditCommands::Add},
      {"EditMenuChange", &EditCommands::Change},
      {"PopupMenuChange", &EditCommands::Change},
      {"EditMenuDelete", &EditCommands::Delete},
      {"PopupMenuDelete", &EditCommands::Delete},
      {"EditMenuSelectAll", &EditCommands::SelectAll},
      {"PopupMenuSelectAll", &EditCommands::SelectAll},
      {"FileMenuSetup", &EditCommands::Setup},
      {"BitBtnSetup", &EditCommands::Setup},
      {"HelpMenuContents", &EditCommands::HelpContents},
      {"HelpMenuIndex", &EditCommands::HelpIndex},
      {"HelpMenuAbout", &EditCommands::About},
      {"PopupMenuHelp", &EditCommands::PopupHelp},
  };
  const auto it = kCommands.find(sender);
  // An unknown sender returns false so the caller can try its own commands, such as Run.
  if (it == kCommands.end()) return false;
  (this->*(it->second))();
  return true;
}

// ---- Edit commands ----

void EditCommands::Undo() {
  const FocusedTarget t = Focused();
  if (t.IsTextEditor() && t.editor)
    t.editor->Undo();
  else if (t.kind == FocusKind::ComboBox && t.box.box)
    t.box.box->Undo();
  // Set whether or not a control undid anything, and Undo stays disabled until something enables
  // it again.
  undoDone = true;
  view_.EditMenuUndo().SetEnabled(false);
}

void EditCommands::Cut() {
  // Delete is handed over as the removal step, so removal from a list or combo box keeps Delete's
  // Read Only checks and confirmations.
  CutCommand(
      Focused(), ClipboardOf(services_), [this] { Delete(); }, view_.EditMenuUndo());
}

void EditCommands::Copy() { CopyCommand(Focused(), ClipboardOf(services_)); }

void EditCommands::Paste() {
  const FocusedTarget t = Focused();
  // The commit step refuses every typed change in Read Only mode; a paste
  // into a box would only leave text that cannot be committed.
  if (context_.readOnlyMode && t.kind == FocusKind::ComboBox) return;
  // Paste into a memo, edit field or grid still goes ahead in Read Only mode.
  PasteCommand(t, ClipboardOf(services_));
}

void EditCommands::SelectAll() { SelectAllCommand(Focused()); }

namespace {

// The box's items in their order, handed to NewName for the User and Parm kinds.
std::vector<std::string> ItemsOf(const ComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.Count(); ++i) items.push_back(box.Item(i));
  return items;
}

}  // namespace

// Each box kind gets its new name from the job index. FTP boxes drop a leading "New Job|" plus
// direction word: a key "New Job|<word>X" yields "X", and any other key is kept whole. SetupJob
// keeps the part before the first '|'. A key with no '|' is kept whole, since find gives npos.
std::string EditCommands::NewBoxName(const BoxBinding& b) {
  switch (b.kind) {
    case BoxKind::MainUser:
      return jobs_.NewName("", NameKind::User, ItemsOf(*b.box));
    case BoxKind::MainFtp:
    case BoxKind::SetupFtp: {
      const std::string word = b.dirFtp ? b.dirFtp(false) : "";
      const std::string key = jobs_.NewName(word, NameKind::FtpId);
      const std::string prefix = "New Job|" + word;
      return key.compare(0, prefix.size(), prefix) == 0 ? key.substr(prefix.size()) : key;
    }
    case BoxKind::SetupJob: {
      const std::string key = jobs_.NewName(b.dirFtp ? b.dirFtp(true) : "", NameKind::Job);
      return key.substr(0, key.find('|'));
    }
    case BoxKind::SetupParm:
      return jobs_.NewName("", NameKind::Parm, ItemsOf(*b.box));
  }
  // Reached only for a kind outside the switch.
  return "";
}

void EditCommands::StartChange(const BoxBinding& b) {
  EditState& edit = selection_.Edit();
  edit.mode = emChange;
  // The box's current text goes into all three copies: edit state, savedComboText and the
  // binding's current value.
  edit.textBeforeEdit = b.box->Text();
  values_.savedComboText = edit.textBeforeEdit;
  *b.current = edit.textBeforeEdit;
}

void EditCommands::AddToComboBox(const FocusedTarget& t) {
  const BoxBinding& b = t.box;
  *b.marker = ChangeMark::Changed;
  // The mode is set before ComboBoxUpdate, so the update runs as an add rather than a change.
  selection_.Edit().mode = emAddFromList;
  // Clearing the item index stops the new text from standing for an existing entry.
  b.box->SetItemIndex(-1);
  b.box->SetText(NewBoxName(b));
  selection_.ComboBoxUpdate(b);
  if (t.afterAddCommit) t.afterAddCommit();
  // What the user types next replaces the new entry without a question.
  StartChange(b);
}

void EditCommands::Add() {
  const FocusedTarget t = Focused();
  EditState& edit = selection_.Edit();
  // With no current job yet, the first selected job in the list becomes current.
  if (values_.currentJob.empty()) values_.currentJob = FirstSelectedJob();
  const bool editable = t.kind == FocusKind::ListBox || t.kind == FocusKind::ComboBox;
  // Read Only blocks only lists and combo boxes; a grid row can still be added.
  if (editable && context_.readOnlyMode) return;

  // A new job is named by the part of its key before '|', trimmed, then put at the top and
  // selected. It is registered under name|currentDirFtp as added and selected. The double-click
  // handling then runs as though the user had double-clicked the new row.
  if (t.isJobList && t.list) {
    const std::string key = jobs_.NewName(values_.currentDirFtp, NameKind::Job);
    const std::string name = Trim(key.substr(0, key.find('|')));
    t.list->InsertItem(0, name);
    t.list->SetSelected(0, true);
    jobs_.RegisterJob(name + "|" + values_.currentDirFtp, JobChange::Of(jsAdd).Selected());
    values_.currentJob = name;
    edit.mode = emChange;
    selection_.ListBoxJobNameDblClick();
    return;
  }
  if (t.kind == FocusKind::ComboBox && t.box.box) {
    AddToComboBox(t);
    return;
  }
  edit.mode = emNone;
  if (t.kind == FocusKind::Grid && t.grid) {
    Grid& grid = *t.grid;
    int last = grid.RowCount() - 1;
    // A row is appended only when the grid is empty or its last row's first cell is not blank.
    // With 3 rows and a blank last row, row 2 is reused. With text in the last row, the count
    // becomes 4 and the cursor goes to row 3. With 0 rows, row 0 is made.
    if (last < 0 || !Trim(grid.Cell(0, last)).empty()) grid.SetRowCount(++last + 1);
    grid.SetCell(0, last, "");
    grid.SetCurrent(0, last);
    return;
  }
  // Any other focused control only gets a hint, and the mode is left at emNone.
  Ask("Click on object that you want to Add\rand choose \"Add\" menu option again",
      MsgKind::Information, mbOK, "Add menu option");
}

void EditCommands::Change() {
  const FocusedTarget t = Focused();
  EditState& edit = selection_.Edit();
  const bool editable = t.kind == FocusKind::ListBox || t.kind == FocusKind::ComboBox;
  if (editable && context_.readOnlyMode) return;
  // Set before the branches; every path that changes nothing puts it back to emNone.
  edit.mode = emChange;

  if (t.isJobList && t.list) {
    const std::vector<int> selected = SelectedIndexes(*t.list);
    // Exactly one selected row opens that job; none or several gets the hint instead.
    if (selected.size() == 1) {
      values_.currentJob = t.list->Item(selected.front());
      selection_.ListBoxJobNameDblClick();
      return;
    }
    edit.mode = emNone;
    Ask("Click on the row that you want to Change,\rand choose \"Change\" menu option again",
        MsgKind::Information, mbOK, "Change menu option");
    return;
  }
  if (t.kind == FocusKind::ComboBox && t.box.box) {
    StartChange(t.box);
    return;
  }
  edit.mode = emNone;
  // A focused grid is left as it is, without a message.
  if (t.kind == FocusKind::Grid) return;
  Ask("Click on combo box or list item that you want to Change,\rand choose \"Change\" menu "
      "option again",
      MsgKind::Information, mbOK, "Change menu option");
}

void EditCommands::DeleteInList(const FocusedTarget& t) {
  ListBox& list = *t.list;
  bool removed = false;
  // Count is read again each pass because deletions shrink the list. i advances only past kept
  // entries. With A, B, C and A and B selected, A is asked at 0, and once deleted, B moves to 0
  // and is asked next.
  for (int i = 0; i < list.Count();) {
    const std::string entry = list.Item(i);
    // Each selected entry is confirmed on its own; answering No keeps it and moves on.
    if (!list.Selected(i) || Ask("Delete \"" + entry + "\"?", MsgKind::Confirmation, mbYes | mbNo,
                                 "Delete record") != mrYes) {
      ++i;
      continue;
    }
    if (t.isJobList)
      jobs_.RegisterJob(entry + "|" + values_.currentDirFtp, JobChange::Of(jsDelete));
    // The next entry moves into this place and is asked about next.
    list.DeleteItem(i);
    removed = true;
  }
  // The current job must not stay a job that is gone.
  if (removed && t.changed) t.changed();
}

void EditCommands::DeleteInComboBox(const FocusedTarget& t) {
  ComboBox& box = *t.box.box;
  EditState& edit = selection_.Edit();
  std::string text = box.Text();
  // The text before the delete is kept in both places, like StartChange does.
  edit.textBeforeEdit = text;
  values_.savedComboText = text;
  const int length = box.SelLength();
  // A partial selection removes just those characters. "abcdef" with SelStart 2 and SelLength 3
  // becomes "abf", with the caret at 2. A whole-text selection or no selection falls through to
  // deleting the entry.
  if (length > 0 && length < static_cast<int>(text.size())) {
    // Only the selected characters go, as the Delete key would take them.
    const int start = box.SelStart();
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    box.SetItemIndex(-1);
    box.SetText(text);
    box.SetSelection(start, 0);
    if (t.changed) t.changed();
    return;
  }
  // The commit step deletes the box's current value, not the text shown:
  // only when the two agree (an entry of the list, no edit in progress) may
  // the text be offered for deletion.
  if (!(CapabilitySet(t, edit, context_.readOnlyMode) & capHasDelete)) return;
  if (Ask("Delete \"" + text + "\"?", MsgKind::Confirmation, mbYes | mbNo, "Delete record") !=
      mrYes)
    return;
  // The emptied box with mode emDelete and the Changed mark is what ComboBoxUpdate then commits as
  // a deletion.
  edit.mode = emDelete;
  box.SetItemIndex(-1);
  box.SetText("");
  *t.box.marker = ChangeMark::Changed;
  if (t.changed) t.changed();
  selection_.ComboBoxUpdate(t.box);
}

void EditCommands::Delete() {
  const FocusedTarget t = Focused();
  // A memo first passes the Delete key to its own handler, when it has one, then deletes the
  // selection. An edit field and a grid just delete their selection. The list and combo box paths
  // are skipped in Read Only mode. The lambdas capture by reference, as ActOnFocused runs them
  // before returning.
  ActOnFocused(t, {.memo =
                       [&](TextEditor& editor) {
                         if (t.ownKey) t.ownKey(EditKey::Delete);
                         editor.DeleteSelection();
                       },
                   .editField = [](TextEditor& editor) { editor.DeleteSelection(); },
                   .list =
                       [&](ListBox&) {
                         if (!context_.readOnlyMode) DeleteInList(t);
                       },
                   .grid = [](Grid& grid) { grid.DeleteSelection(); },
                   .comboBox =
                       [&](ComboBox&) {
                         if (!context_.readOnlyMode) DeleteInComboBox(t);
                       }});
}

// ---- Setup ----

SetupOutcome EditCommands::SetupOn(const std::string& page) {
  // The page is written to the store before Setup runs, so the dialog opens on it.
  jobs_.Store().WriteString("Options", "SetUpPage", page);
  Setup();
  return setupOutcome_;
}

void EditCommands::Setup() {
  // Setup is the main window's command, whatever window asked for it.
  const FocusedTarget t = MainWindowFocus(view_, selection_);
  // Typed text in a combo box is committed before the dialog copies the setup.
  if (t.kind == FocusKind::ComboBox) selection_.ComboBoxUpdate(t.box);
  // The list hands its selection to the index only when it is left, and a
  // menu command does not leave it.
  if (t.isJobList) selection_.ListBoxJobNameExit();

  const std::string start = values_.currentDirFtp;
  // Pending job list or FTP ID changes are committed first and the backups erased, so the dialog
  // starts from stored data.
  if (context_.marks.jobList == ChangeMark::Changed ||
      context_.marks.ftpId == ChangeMark::Changed) {
    selection_.Presenter().CommitChanges(true);
    EraseBackups(jobs_.Store());
    values_.ftpBackupFlag = false;
  }
  // Pending while the dialog runs; without a dialog service the outcome is Cancelled.
  setupOutcome_ = SetupOutcome::Pending;
  jobs_.CopyToSetup();
  setupOutcome_ = services_.setupDialog ? services_.setupDialog() : SetupOutcome::Cancelled;
  selection_.Edit().setupOpen = false;

  // The dialog leaves the dir FTP it ended on as the current one.
  const std::string ended = values_.currentDirFtp.empty() ? start : values_.currentDirFtp;
  auto hasJobs = [this](const std::string& dirFtp) {
    return jobs_.FindJob(dirFtp, KeyField::Current, false, Lookup::ByDirFtp) != nullptr;
  };
  std::string chosen;
  // Restart and Pending skip the refresh. Accepted keeps the dir FTP the dialog ended on only if
  // it has jobs, otherwise the start. Cancelled keeps the start unless it differs from the end and
  // has no jobs. With start A and end B, Cancelled yields A when A has jobs and B when it does
  // not.
  switch (setupOutcome_) {
    case SetupOutcome::Restart:
      if (services_.exit) services_.exit();
      return;
    case SetupOutcome::Pending:
      return;
    case SetupOutcome::Accepted:
      jobs_.TakeSetupSelection();
      chosen = hasJobs(ended) ? ended : start;
      break;
    case SetupOutcome::Cancelled:
      chosen = ended == start || hasJobs(start) ? start : ended;
      break;
  }
  RefreshAfterSetup(chosen);
}

void EditCommands::RefreshAfterSetup(const std::string& dirFtp) {
  selection_.ShowJob(dirFtp, true);
  ComboBox& box = view_.ComboBoxFtp();
  // Nothing is adjusted when the box is empty or still holds the current FTP ID.
  if (box.Count() > 0 && box.IndexOf(values_.currentFtp) < 0) {
    // The dir FTP named no FTP ID of the box: its direction word still
    // chooses the direction, and its FTP ID is taken when the box has it.
    std::string ftp;
    if (StartsWithText(dirFtp, kUpLoad)) {
      view_.RadioGroupUpDown().SetItemIndex(0);
      // For a direction word matched at the start, the direction radio takes index 0 or 1. The
      // text after a fixed count of characters is then looked up as the FTP ID.
      ftp = dirFtp.substr(6);
    } else if (StartsWithText(dirFtp, kDownLoad)) {
      view_.RadioGroupUpDown().SetItemIndex(1);
      ftp = dirFtp.substr(8);
    }
    const int at = box.IndexOf(ftp);
    // An FTP ID the box lacks, or no direction word at all, selects the first item.
    box.SetItemIndex(at >= 0 ? at : 0);
    values_.currentFtp = box.Text();
    selection_.RefillJobList();
  }
  // Whatever the outcome, the edit state leaves Setup with no mode and Undo off.
  selection_.Edit().setupLoaded = false;
  selection_.Edit().mode = emNone;
  view_.EditMenuUndo().SetEnabled(false);
}

// ---- Help ----

void EditCommands::HelpContents() {
  // Each Help command does nothing when its service is absent.
  if (services_.help) services_.help->ShowContents();
}

void EditCommands::HelpIndex() {
  if (services_.help) services_.help->ShowIndex();
}

void EditCommands::About() {
  if (services_.about) services_.about();
}

void EditCommands::PopupHelp() {
  // The help number is the focused target's; for the main window it comes from the control table.
  if (services_.help) ShowHelpFor(services_.help, Focused().helpContext);
}

}  // namespace ostrel
