// Cut, Copy, Paste and Select All on the main window's controls and on the
// memos, edit fields and grids that other windows report.
#include "edit_fixture.h"

namespace ostrel::test {
namespace {

using ClipboardTest = EditFixture;

// Each job name is followed by CRLF. With nothing selected, the clipboard becomes "" rather than
// keeping "left over". Load() runs for each case to reset the window.
TEST_F(ClipboardTest, CopyPutsTheSelectedJobsOnePerLine) {
  const struct {
    std::vector<std::string> selected;
    std::string clipboard;
  } cases[] = {
      {{"Daily", "Weekly"}, "Daily\r\nWeekly\r\n"},
      {{"Weekly"}, "Weekly\r\n"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    Load();
    clipboard.text = "left over";
    SelectJobs(c.selected);
    Focus("ListBoxJobName");
    ASSERT_TRUE(commands->Command("EditMenuCopy"));
    EXPECT_EQ(c.clipboard, clipboard.text) << c.selected.size() << " selected";
  }
}

TEST_F(ClipboardTest, CutInTheJobListAnsweringNoKeepsEveryJob) {
  // Cut copies both names first and then asks about each selected job; answering No twice leaves
  // the list and the store as they were.
  dialogs.answers = {mrNo, mrNo};
  Load();
  SelectJobs({"Daily", "Weekly"});
  Focus("ListBoxJobName");
  commands->Cut();
  EXPECT_EQ("Daily\r\nWeekly\r\n", clipboard.text);
  EXPECT_EQ((std::vector<std::string>{"Delete \"Daily\"?", "Delete \"Weekly\"?"}), dialogs.Texts());
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobList());
  EXPECT_NE(nullptr,
            jobs->FindJob("Weekly|DownLoadSite A", KeyField::Current, false, Lookup::ByJobKey));
}

TEST_F(ClipboardTest, CopyAndCutInAComboBoxTakeTheSelectedText) {
  Load();
  Focus("ComboBoxFtp");
  // SetSelection takes a start and a length: (5,1) picks the "A" of "Site A", and (0,5) picks
  // "Site ", so cutting it leaves "A".
  window.comboBoxFtp.SetSelection(5, 1);
  commands->Copy();
  EXPECT_EQ("A", clipboard.text);
  window.comboBoxFtp.SetSelection(0, 5);
  commands->Cut();
  EXPECT_EQ("Site ", clipboard.text);
  EXPECT_EQ("A", window.comboBoxFtp.Text()) << "a part: removed without a question";
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ClipboardTest, PasteIntoTheFtpBoxIsTypingCommittedOnlyOnLeaving) {
  const struct {
    const char* what;
    int selStart, selLength;
    std::string clip;
    std::string text;
    int caret;
  } cases[] = {
      {"whole entry selected", 0, 6, "Site C", "Site C", 6},
      {"inserted at the caret", 4, 0, "-2", "Site-2 A", 6},
      {"only the first line", 0, 6, "Site C\r\nSite D\r\n", "Site C", 6},
  };
  // Paste replaces the selection and leaves the caret just after the inserted text. For example,
  // "-2" inserted at 4 in "Site A" gives "Site-2 A" with the caret at 6. Only the first clipboard
  // line is used.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.shown.clear();
    Load();
    clipboard.text = c.clip;
    Focus("ComboBoxFtp");
    window.comboBoxFtp.SetSelection(c.selStart, c.selLength);
    commands->Paste();
    EXPECT_EQ(c.text, window.comboBoxFtp.Text());
    EXPECT_EQ(c.caret, window.comboBoxFtp.SelStart());
    EXPECT_EQ(0, window.comboBoxFtp.SelLength());
    EXPECT_EQ(ChangeMark::Changed, context.marks.ftpId);
    EXPECT_EQ("Site A", values.currentFtp) << "not committed yet";
    EXPECT_TRUE(dialogs.shown.empty());
    // Leaving the box commits the typed text, which raises the "Add or change" question; Cancel
    // declines the change before the next case.
    dialogs.answers = {mrCancel};
    Leave(selection->FtpBox());
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_EQ("Add or change", dialogs.shown[0].caption);
  }
}

// Unlike other pasted text, text naming an existing entry (here in other case) selects it at once
// and refills the job list with that entry's jobs.
TEST_F(ClipboardTest, PastingAnEntrysNamePicksIt) {
  Load();
  clipboard.text = "site b";
  Focus("ComboBoxFtp");
  window.comboBoxFtp.SetSelection(0, 6);
  commands->Paste();
  EXPECT_EQ("Site B", values.currentFtp);
  EXPECT_EQ((std::vector<std::string>{"Logs"}), JobList());
}

// Paste into the job list is ignored, and in read-only mode the FTP box keeps its text as well.
TEST_F(ClipboardTest, NothingIsPastedIntoTheJobListOrAReadOnlyBox) {
  Load(kStore, /*readOnly=*/true);
  clipboard.text = "Site C";
  Focus("ListBoxJobName");
  commands->Paste();
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobList());
  Focus("ComboBoxFtp");
  commands->Paste();
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());
}

// In the job list, SelectAll selects every job, makes the first one current and marks the list
// changed. In a combo box it selects the whole text, 3 characters for the current user.
TEST_F(ClipboardTest, SelectAll) {
  Load();
  SelectJobs({});
  Focus("ListBoxJobName");
  commands->SelectAll();
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), SelectedJobs());
  EXPECT_EQ("Daily", values.currentJob);
  EXPECT_EQ(ChangeMark::Changed, context.marks.jobList);
  Focus("ComboBoxUserID");
  commands->SelectAll();
  EXPECT_EQ(0, window.comboBoxUserID.SelStart());
  EXPECT_EQ(3, window.comboBoxUserID.SelLength());
}

// A memo and an edit field as the Setup dialog would report them.
TEST_F(ClipboardTest, MemosAndEditFieldsUseTheirOwnEditing) {
  for (FocusKind kind : {FocusKind::Memo, FocusKind::EditField}) {
    const bool memo = kind == FocusKind::Memo;
    Load();
    // Only a memo gets ownKey, so the keys it reports are checked for the memo alone; Copy and
    // SelectAll are not among them.
    MemMemo editor;  // the same in-memory editor serves as either
    editor.clipboard = &clipboard;
    editor.SetText("put a.txt");
    std::vector<EditKey> ownKeys;
    FocusedTarget t;
    t.kind = kind;
    t.editor = &editor;
    if (memo) t.ownKey = [&](EditKey k) { ownKeys.push_back(k); };
    commands->activeFocus = [&] { return t; };

    // Selecting 5 characters from position 4 of "put a.txt" means Cut takes "a.txt".
    editor.selStart = 4, editor.selLength = 5;
    commands->Cut();
    EXPECT_EQ("put ", editor.text) << memo;
    EXPECT_EQ("a.txt", clipboard.text) << memo;
    EXPECT_EQ(!memo, window.editMenuUndo.enabled) << "an edit field's cut enables Undo";
    // Paste puts "a.txt" back at the caret, so SelectAll followed by Copy yields the full text
    // again.
    commands->Paste();
    commands->SelectAll();
    commands->Copy();
    EXPECT_EQ("put a.txt", clipboard.text) << memo;
    commands->Delete();
    EXPECT_EQ("", editor.text) << memo;
    if (memo) {
      EXPECT_EQ((std::vector<EditKey>{EditKey::Cut, EditKey::Paste, EditKey::Delete}), ownKeys);
    }
  }
}

// Copy already leaves the marker Changed. Only Paste calls changed, so checks ends at 1 even
// though Cut also emptied a cell.
TEST_F(ClipboardTest, GridsWorkOnTheCurrentCell) {
  Load();
  MemGrid grid;
  grid.SetRowCount(2);
  grid.SetCell(1, 0, "secret");
  grid.SetCurrent(1, 0);
  ChangeMark marker = ChangeMark::Unchanged;
  int checks = 0;
  FocusedTarget t;
  t.kind = FocusKind::Grid;
  t.grid = &grid;
  t.marker = &marker;
  t.changed = [&] { ++checks; };
  commands->activeFocus = [&] { return t; };

  commands->Copy();
  EXPECT_EQ("secret", clipboard.text);
  EXPECT_EQ(ChangeMark::Changed, marker);
  commands->Cut();
  EXPECT_EQ("", grid.Cell(1, 0));
  grid.SetCurrent(0, 1);
  commands->Paste();
  EXPECT_EQ("secret", grid.Cell(0, 1));
  EXPECT_EQ(1, checks) << "the window checks the pasted text as if typed";
}

}  // namespace
}  // namespace ostrel::test
