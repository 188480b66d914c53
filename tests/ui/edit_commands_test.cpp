// Undo, Add, Change and Delete on each kind of focused control, the Setup
// command with each outcome of the dialog, and Help.
#include "edit_fixture.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

using EditCommandsTest = EditFixture;

// Site A's Download jobs: Daily, Monthly and Weekly.
std::string ThreeJobs(std::string text) {
  // A replace of length 0 inserts the Monthly line just before the Weekly line. If "Weekly|" is
  // not found, find returns npos and replace throws out_of_range.
  text.replace(text.find("Weekly|"), 0, "Monthly|DownLoadSite A=1\n");
  return text;
}

// Looks a job up by its "Name|DirFtp" key, such as "Daily|DownLoadSite A"; nullptr means the job
// is not in the store.
const TDataRcd* Job(JobStore& jobs, const std::string& key) {
  return jobs.FindJob(key, KeyField::Either, false, Lookup::ByJobKey);
}

// Add appends a "New User ID" placeholder and enters emChange. Typing then replaces that entry,
// and leaving the box commits "carol" with no question and ends edit mode.
TEST_F(EditCommandsTest, AddInTheUserBoxThenTypingReplacesTheNewEntry) {
  Load();
  Focus("ComboBoxUserID");
  commands->Add();
  EXPECT_EQ((std::vector<std::string>{"", "ann", "bob", "New User ID"}),
            window.comboBoxUserID.items);
  EXPECT_EQ("New User ID", values.currentUser);
  EXPECT_EQ(emChange, selection->Edit().mode);
  Type(selection->UserBox(), "carol");
  Leave(selection->UserBox());
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().front();
  EXPECT_EQ((std::vector<std::string>{"", "ann", "bob", "carol"}), window.comboBoxUserID.items);
  EXPECT_EQ("carol", values.currentUser);
  EXPECT_EQ(emNone, selection->Edit().mode);
}

// Add in the FTP box writes the placeholder into the Addr section at once and refills the job list
// with a single "New Job". Renaming on leave moves the key, so "New FTP ID" is gone afterwards.
TEST_F(EditCommandsTest, AddInTheFtpBoxMakesAPlaceholderThatTypingRenames) {
  Load();
  Focus("ComboBoxFtp");
  commands->Add();
  EXPECT_EQ("New FTP ID", values.currentFtp);
  EXPECT_TRUE(store->KeyExists("Addr", "New FTP ID"));
  EXPECT_EQ((std::vector<std::string>{"New Job"}), JobList()) << "the job list was refilled";
  Type(selection->FtpBox(), "Site C");
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"Site A", "Site B", "Site C"}), window.comboBoxFtp.items);
  EXPECT_TRUE(store->KeyExists("Addr", "Site C"));
  EXPECT_FALSE(store->KeyExists("Addr", "New FTP ID"));
}

TEST_F(EditCommandsTest, AddOnTheJobListOpensSetupOnANewSelectedJob) {
  Load();
  Focus("ListBoxJobName");
  int modeInDialog = -1;
  std::string jobInDialog;
  dialogs.onSetup = [&] {
    modeInDialog = selection->Edit().mode;
    jobInDialog = values.currentJob;
    EXPECT_EQ("New Job", window.listBoxJobName.Item(0));
    EXPECT_TRUE(window.listBoxJobName.Selected(0));
  };
  commands->Add();
  // Setup opens on page "0,2" while the new job is already in the store, listed and selected.
  EXPECT_EQ((std::vector<std::string>{"0,2"}), dialogs.setupPages);
  EXPECT_EQ(emChange, modeInDialog);
  EXPECT_EQ("New Job", jobInDialog);
  EXPECT_NE(nullptr, Job(*jobs, "New Job|DownLoadSite A"));
  EXPECT_EQ((std::vector<std::string>{"Daily", "New Job", "Weekly"}), JobList());
}

// Even with emChange already set, Add on a button only shows the information message and resets
// the mode to emNone.
TEST_F(EditCommandsTest, AddOnAButtonExplainsItself) {
  Load();
  Focus("BitBtnRun");
  selection->Edit().mode = emChange;
  commands->Add();
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Click on object that you want to Add\rand choose \"Add\" menu option again",
            dialogs.shown[0].text);
  EXPECT_EQ("Add menu option", dialogs.shown[0].caption);
  EXPECT_EQ(MsgKind::Information, dialogs.shown[0].kind);
  EXPECT_EQ(emNone, selection->Edit().mode);
}

// SetCell takes the column first. A blank last row is reused as the current row; once row 1 holds
// "b", Add appends a third row and moves to column 0 of it.
TEST_F(EditCommandsTest, AddOnAGridUsesAnEmptyLastRow) {
  Load();
  MemGrid grid;
  grid.SetRowCount(2);
  grid.SetCell(0, 0, "a");
  FocusedTarget t;
  t.kind = FocusKind::Grid;
  t.grid = &grid;
  commands->activeFocus = [&] { return t; };
  commands->Add();
  EXPECT_EQ(2, grid.RowCount()) << "the blank last row is reused";
  EXPECT_EQ(1, grid.Row());
  grid.SetCell(0, 1, "b");
  commands->Add();
  EXPECT_EQ(3, grid.RowCount());
  EXPECT_EQ(2, grid.Row());
  EXPECT_EQ(0, grid.Col());
  EXPECT_TRUE(dialogs.shown.empty());
}

// Change on the job list opens Setup only when exactly one job is selected; with none or several
// it shows the list text. A button gets the other text, and the FTP box enters emChange without
// any dialog.
TEST_F(EditCommandsTest, ChangeDependsOnTheFocusedControl) {
  const std::string kListText =
      "Click on the row that you want to Change,\rand choose \"Change\" menu option again";
  const std::string kOtherText =
      "Click on combo box or list item that you want to Change,\rand choose \"Change\" menu "
      "option again";
  const struct {
    const char* focus;
    std::vector<std::string> selected;
    std::string message;  // empty: none
    bool opensSetup;
    int mode;
  } cases[] = {
      {"ListBoxJobName", {"Daily", "Weekly"}, kListText, false, emNone},
      {"ListBoxJobName", {}, kListText, false, emNone},
      {"ListBoxJobName", {"Weekly"}, "", true, emChange},
      {"BitBtnSetup", {"Daily"}, kOtherText, false, emNone},
      {"ComboBoxFtp", {"Daily"}, "", false, emChange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.focus) + " with " + std::to_string(c.selected.size()));
    dialogs.shown.clear();
    dialogs.setupPages.clear();
    Load();
    SelectJobs(c.selected);
    Focus(c.focus);
    int modeInDialog = -1;
    dialogs.onSetup = [&] { modeInDialog = selection->Edit().mode; };
    commands->Change();
    if (c.message.empty()) {
      EXPECT_TRUE(dialogs.shown.empty());
    } else {
      ASSERT_EQ(1u, dialogs.shown.size());
      EXPECT_EQ(c.message, dialogs.shown[0].text);
      EXPECT_EQ("Change menu option", dialogs.shown[0].caption);
    }
    EXPECT_EQ(c.opensSetup, !dialogs.setupPages.empty());
    if (c.opensSetup) {
      EXPECT_EQ(emChange, modeInDialog);
      EXPECT_EQ("Weekly", values.currentJob);
    } else {
      EXPECT_EQ(c.mode, selection->Edit().mode);
    }
  }
}

// Change keeps the old name in textBeforeEdit, so leaving renames Site A to Site Z, re-sorts the
// items and moves its jobs to DownLoadSite Z.
TEST_F(EditCommandsTest, ChangeInTheFtpBoxRenamesWithoutAQuestion) {
  Load();
  Focus("ComboBoxFtp");
  commands->Change();
  EXPECT_EQ("Site A", selection->Edit().textBeforeEdit);
  Type(selection->FtpBox(), "Site Z");
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"Site B", "Site Z"}), window.comboBoxFtp.items);
  EXPECT_NE(nullptr, Job(*jobs, "Daily|DownLoadSite Z"));
}

TEST_F(EditCommandsTest, DeleteWalksTheSelectedJobsAskingAboutEach) {
  // Answers are used in the order of the questions, Daily, Monthly and Weekly, so only Monthly
  // survives and becomes both selected and current.
  dialogs.answers = {mrYes, mrNo, mrYes};
  Load(ThreeJobs(kStore));
  SelectJobs({"Daily", "Monthly", "Weekly"});
  Focus("ListBoxJobName");
  commands->Delete();
  EXPECT_EQ(
      (std::vector<std::string>{"Delete \"Daily\"?", "Delete \"Monthly\"?", "Delete \"Weekly\"?"}),
      dialogs.Texts());
  EXPECT_EQ("Delete record", dialogs.shown[0].caption);
  // Yes and No are the only buttons offered.
  EXPECT_EQ(unsigned{mbYes | mbNo}, dialogs.shown[0].buttons);
  EXPECT_EQ((std::vector<std::string>{"Monthly"}), JobList());
  EXPECT_EQ((std::vector<std::string>{"Monthly"}), SelectedJobs());
  EXPECT_EQ(nullptr, Job(*jobs, "Daily|DownLoadSite A"));
  EXPECT_EQ(nullptr, Job(*jobs, "Weekly|DownLoadSite A"));
  EXPECT_NE(nullptr, Job(*jobs, "Monthly|DownLoadSite A"));
  EXPECT_EQ("Monthly", values.currentJob) << "the current job is not one that is gone";
  EXPECT_EQ(ChangeMark::Changed, context.marks.jobList);
  // The other direction's job is untouched.
  EXPECT_NE(nullptr, Job(*jobs, "Push|UpLoadSite A"));
}

TEST_F(EditCommandsTest, DeleteInAComboBox) {
  const struct {
    const char* what;
    int selStart, selLength;
    std::uint16_t answer;
    std::vector<std::string> questions;
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"part selected: only those characters", 4, 2, mrYes, {}, "Site", {"Site A", "Site B"}},
      {"all selected, Yes", 0, 6, mrYes, {"Delete \"Site A\"?"}, "Site B", {"Site B"}},
      {"nothing selected, No", 0, 0, mrNo, {"Delete \"Site A\"?"}, "Site A", {"Site A", "Site B"}},
  };
  // A partial selection removes just those characters, as typing would: (4,2) turns "Site A" into
  // "Site". An empty or whole selection asks whether to delete the entry itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.shown.clear();
    dialogs.answers = {c.answer};
    Load();
    Focus("ComboBoxFtp");
    window.comboBoxFtp.SetSelection(c.selStart, c.selLength);
    commands->Delete();
    EXPECT_EQ(c.questions, dialogs.Texts());
    EXPECT_EQ(c.text, window.comboBoxFtp.Text());
    EXPECT_EQ(c.items, window.comboBoxFtp.items);
    // "Site A" stays in the store exactly when both items remain in the box.
    EXPECT_EQ(c.items.size() == 2, store->KeyExists("Addr", "Site A"));
    EXPECT_EQ(emNone, selection->Edit().mode);
    if (c.questions.empty()) {
      // As if typed: marked, committed only when the box is left.
      EXPECT_EQ(ChangeMark::Changed, context.marks.ftpId);
      EXPECT_EQ("Site A", values.currentFtp);
    }
  }
}

TEST_F(EditCommandsTest, DeleteOfTheLastFtpIdIsRefused) {
  std::string text = kStore;
  // Removing Site B and its job leaves Site A as the only FTP ID. The delete is still asked about,
  // and then refused with a second message even after Yes.
  for (const char* line : {"Site B=b.example.org\n", "Logs|DownLoadSite B=1\n"})
    text.erase(text.find(line), std::string(line).size());
  dialogs.answers = {mrYes};
  Load(text);
  Focus("ComboBoxFtp");
  commands->Delete();
  EXPECT_EQ(
      (std::vector<std::string>{"Delete \"Site A\"?",
                                "At least one FTP ID is required. Cannot delete \"Site A\"."}),
      dialogs.Texts());
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());
  EXPECT_TRUE(store->KeyExists("Addr", "Site A"));
}

// In read-only mode none of the three commands shows a message, opens Setup or changes the list.
TEST_F(EditCommandsTest, ReadOnlyRefusesAddChangeAndDeleteOnTheJobList) {
  Load(kStore, /*readOnly=*/true);
  Focus("ListBoxJobName");
  SelectJobs({"Daily"});
  commands->Add();
  commands->Change();
  commands->Delete();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(dialogs.setupPages.empty());
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobList());
}

// The popup Undo reaches the focused box's own undo once, disables the menu's Undo and sets
// undoDone.
TEST_F(EditCommandsTest, UndoReachesTheBoxAndDisablesItself) {
  Load();
  Focus("ComboBoxFtp");
  window.editMenuUndo.enabled = true;
  ASSERT_TRUE(commands->Command("PopupMenuUndo"));
  EXPECT_EQ(1, window.comboBoxFtp.undos);
  EXPECT_FALSE(window.editMenuUndo.enabled);
  EXPECT_TRUE(commands->undoDone);
}

// ---- Setup ----

TEST_F(EditCommandsTest, SetupCommitsPendingChangesBeforeTheDialog) {
  // The single Yes answers the "Add or change" question raised when the typed "Site C" is
  // committed before the dialog opens.
  dialogs.answers = {mrYes};
  Load();
  Focus("ComboBoxFtp");
  Type(selection->FtpBox(), "Site C");  // typed, not yet committed
  bool backupErased = false, flagCleared = false;
  dialogs.onSetup = [&] {
    // A negative count from SectionKeyCount is taken to mean that the ~Addr backup section no
    // longer exists.
    backupErased = SectionKeyCount(*store, "~Addr") < 0;
    flagCleared = !values.ftpBackupFlag;
  };
  ASSERT_TRUE(commands->Command("FileMenuSetup"));
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Add or change", dialogs.shown[0].caption) << "the focused box was committed first";
  EXPECT_TRUE(store->KeyExists("Addr", "Site C"));
  EXPECT_TRUE(backupErased);
  EXPECT_TRUE(flagCleared);
  // With no page remembered, Setup opens on page "0,0".
  EXPECT_EQ((std::vector<std::string>{"0,0"}), dialogs.setupPages) << "no page memory yet";
}

// After OK or Cancel the window is refreshed. The FTP box follows the dir FTP the dialog ended on
// only if that FTP has jobs; otherwise it stays on Site A with the dialog's job, Weekly, selected.
// Cancel returns to Site A with its first job, unless Site A's jobs were deleted. Restart counts
// one exit without a refresh, and Pending does neither.
TEST_F(EditCommandsTest, SetupActsOnTheDialogsOutcome) {
  const struct {
    const char* what;
    SetupOutcome outcome;
    std::string endedOn;    // the dir FTP the dialog leaves as current
    bool startJobsDeleted;  // the dialog deleted Site A's jobs
    std::string ftp;        // shown afterwards
    std::vector<std::string> jobs, selected;
    int exits;
    bool refreshed;
  } cases[] = {
      {"accepted on another FTP ID",
       SetupOutcome::Accepted,
       "DownLoadSite B",
       false,
       "Site B",
       {"Logs"},
       {"Logs"},
       0,
       true},
      {"accepted on a dir FTP without jobs",
       SetupOutcome::Accepted,
       "UpLoadSite B",
       false,
       "Site A",
       {"Daily", "Weekly"},
       {"Weekly"},
       0,
       true},
      {"cancelled on another FTP ID",
       SetupOutcome::Cancelled,
       "DownLoadSite B",
       false,
       "Site A",
       {"Daily", "Weekly"},
       {"Daily"},
       0,
       true},
      {"cancelled after the start's jobs went",
       SetupOutcome::Cancelled,
       "DownLoadSite B",
       true,
       "Site B",
       {"Logs"},
       {"Logs"},
       0,
       true},
      {"restart",
       SetupOutcome::Restart,
       "DownLoadSite B",
       false,
       "Site A",
       {"Daily", "Weekly"},
       {"Daily"},
       1,
       false},
      {"still pending",
       SetupOutcome::Pending,
       "DownLoadSite B",
       false,
       "Site A",
       {"Daily", "Weekly"},
       {"Daily"},
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exits = 0;
    Load();
    window.editMenuUndo.enabled = true;
    dialogs.setupOutcome = c.outcome;
    // onSetup plays the dialog: it sets setupOpen and setupLoaded as the real dialog would, so the
    // test can check which of them the command clears.
    dialogs.onSetup = [&] {
      selection->Edit().setupOpen = true;
      jobs->SetupSelectShown("DownLoadSite A", "Weekly");  // the job the dialog shows
      if (c.startJobsDeleted) jobs->ChangeFtpJobs("Site A", JobChange::Of(jsDelete));
      values.currentDirFtp = c.endedOn;
      selection->Edit().setupLoaded = true;
    };
    Focus("BitBtnSetup");
    commands->Setup();
    EXPECT_EQ(c.outcome, commands->LastSetupOutcome());
    EXPECT_EQ(c.exits, exits);
    if (c.refreshed) {
      EXPECT_EQ(c.ftp, window.comboBoxFtp.Text());
      EXPECT_EQ(c.ftp, values.currentFtp);
      EXPECT_EQ(c.jobs, JobList());
      EXPECT_EQ(c.selected, SelectedJobs());
    }
    // setupLoaded and Undo are reset only when the window is refreshed, whereas setupOpen is
    // cleared after every outcome.
    EXPECT_EQ(c.refreshed, !selection->Edit().setupLoaded);
    EXPECT_EQ(c.refreshed, !window.editMenuUndo.enabled);
    EXPECT_FALSE(selection->Edit().setupOpen) << "the main window edits the store again";
  }
}

TEST_F(EditCommandsTest, DoubleClickOnTheFtpBoxOpensSetupThroughTheCommand) {
  Load();
  selection->ComboBoxFtpDblClick();
  // A double click on the FTP box opens Setup on page "2,1" and records the outcome just as the
  // Setup command does.
  EXPECT_EQ((std::vector<std::string>{"2,1"}), dialogs.setupPages);
  EXPECT_EQ(SetupOutcome::Accepted, commands->LastSetupOutcome());
}

// ---- Help ----

TEST_F(EditCommandsTest, HelpCommands) {
  // Popup Help shows the focused control's topic and falls back to the contents when nothing has
  // focus. About opens its box and shows no help.
  const struct {
    const char* command;
    const char* focus;
    std::vector<std::string> shown;
    int abouts;
  } cases[] = {
      {"HelpMenuContents", "", {"contents"}, 0},
      {"HelpMenuIndex", "", {"index"}, 0},
      {"PopupMenuHelp", "ListBoxJobName", {"topic 74"}, 0},
      {"PopupMenuHelp", "ComboBoxUserID", {"topic 75"}, 0},
      {"PopupMenuHelp", "BitBtnEditScript", {"topic 130"}, 0},
      {"PopupMenuHelp", "", {"contents"}, 0},
      {"HelpMenuAbout", "", {}, 1},
  };
  for (const auto& c : cases) {
    Load();
    help.shown.clear();
    abouts = 0;
    Focus(c.focus);
    ASSERT_TRUE(commands->Command(c.command));
    EXPECT_EQ(c.shown, help.shown) << c.command << " on " << c.focus;
    EXPECT_EQ(c.abouts, abouts) << c.command;
  }
  // Command returns false for names that are not edit commands, leaving them to other handlers.
  EXPECT_FALSE(commands->Command("FileMenuRun")) << "not an edit command";
}

}  // namespace
}  // namespace ostrel::test
