// The main window's selection model: what the boxes and the job list show,
// and how typed text becomes an added, changed or deleted FTP ID or user ID.
#include "selection_fixture.h"

namespace ostrel::test {
namespace {

using Selection = SelectionFixture;

// Load shows the store's current job, Daily of Site A: of the four jobs in [Scripts], Push is an
// upload and Logs belongs to Site B, so the download list holds only Daily and Weekly, with only
// Daily selected.
TEST_F(Selection, ShowsTheCurrentJobOfTheStore) {
  Load();
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());
  EXPECT_EQ(1, window.radioGroupUpDown.ItemIndex()) << "Download";
  EXPECT_EQ("T&o PC from:", window.labelFtp.Caption());
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobList());
  EXPECT_EQ((std::vector<std::string>{"Daily"}), SelectedJobs());
  EXPECT_EQ("Daily", values.currentJob);
  EXPECT_EQ("DownLoadSite A", values.currentDirFtp);
}

// The group's index is set before the click handler runs, as the control would change it; the
// handler then lists Site A's only upload, Push, selects it, and marks the direction as changed.
TEST_F(Selection, SwitchingDirectionShowsTheOtherJobsWithTheirSelection) {
  Load();
  window.radioGroupUpDown.SetItemIndex(0);
  selection->RadioGroupUpDownClick();
  EXPECT_EQ("Fr&om PC to:", window.labelFtp.Caption());
  EXPECT_EQ((std::vector<std::string>{"Push"}), JobList());
  EXPECT_EQ((std::vector<std::string>{"Push"}), SelectedJobs());
  EXPECT_EQ(ChangeMark::Changed, context.marks.direction);
}

// The typed "site b" matches the listed "Site B" regardless of letter case, so the change handler
// alone makes it current and lists Logs, its only job; leaving then finds nothing new and asks
// nothing.
TEST_F(Selection, PickingAnFtpIdMakesItCurrentAtOnce) {
  Load();
  Type(selection->FtpBox(), "site b");
  EXPECT_EQ("Site B", window.comboBoxFtp.Text()) << "shown in the list's letter case";
  EXPECT_EQ("Site B", values.currentFtp);
  EXPECT_EQ((std::vector<std::string>{"Logs"}), JobList());
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty()) << "nothing to add";
  EXPECT_EQ((std::vector<std::string>{"Site A", "Site B"}), window.comboBoxFtp.items);
}

// Each case reloads the store and queues one answer, so one case's add or rename does not carry
// over. Yes adds Site C beside Site A, No renames Site A to Site C so its Addr key goes, and
// Cancel leaves the list and store as they were.
TEST_F(Selection, TypedFtpIdIsTrimmedAndAddOrChangeIsAsked) {
  struct Case {
    std::uint16_t answer;
    std::vector<std::string> items;
    std::string current;
    bool siteAKept;
  } cases[] = {
      {mrYes, {"Site A", "Site B", "Site C"}, "Site C", true},
      {mrNo, {"Site B", "Site C"}, "Site C", false},
      {mrCancel, {"Site A", "Site B"}, "Site A", true},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    dialogs.answers = {c.answer};
    Load();
    // The outer blanks are trimmed, as the quoted "Site C" in the question shows.
    Type(selection->FtpBox(), "  Site C ");
    Leave(selection->FtpBox());
    ASSERT_EQ(1u, dialogs.shown.size()) << c.answer;
    EXPECT_EQ("Add or change", dialogs.shown[0].caption);
    EXPECT_EQ("Add \"Site C\"  or\rChange \"Site A\" To \"Site C\"", dialogs.shown[0].text);
    EXPECT_EQ(unsigned{mbYes | mbNo | mbCancel}, dialogs.shown[0].buttons);
    EXPECT_EQ(c.items, window.comboBoxFtp.items) << c.answer;
    EXPECT_EQ(c.current, values.currentFtp) << c.answer;
    EXPECT_EQ(c.current, window.comboBoxFtp.Text()) << c.answer;
    EXPECT_EQ(c.siteAKept, store->KeyExists("Addr", "Site A")) << c.answer;
    EXPECT_EQ(c.answer != mrCancel, store->KeyExists("Addr", "Site C")) << c.answer;
  }
}

// Answering No renames Site A: its address, FTP user ID and password are written under Site C
// after a copy of the old address goes into [~Addr] and the backup flag is set, and Daily and
// Weekly now sit under the DownLoadSite C job key.
TEST_F(Selection, ChangingAnFtpIdMovesItsEntriesAndJobs) {
  dialogs.answers = {mrNo};
  Load();
  Type(selection->FtpBox(), "Site C");
  Leave(selection->FtpBox());
  EXPECT_EQ("a.example.org", store->ReadString("Addr", "Site C", ""));
  EXPECT_EQ("alice", store->ReadString("FtpUserID", "Site C", ""));
  EXPECT_EQ("pa", store->ReadString("Password", "Site C", ""));
  EXPECT_EQ("a.example.org", store->ReadString("~Addr", "Site A", "")) << "backup taken first";
  EXPECT_TRUE(values.ftpBackupFlag);
  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobList());
  EXPECT_NE(nullptr,
            jobs->FindJob("Daily|DownLoadSite C", KeyField::Current, false, Lookup::ByJobKey));
}

// Answering Yes adds Site C with all three keys; having no jobs yet, it shows a single placeholder
// job.
TEST_F(Selection, AddedFtpIdGetsEmptyEntriesAndAPlaceholderJob) {
  dialogs.answers = {mrYes};
  Load();
  Type(selection->FtpBox(), "Site C");
  Leave(selection->FtpBox());
  EXPECT_TRUE(store->KeyExists("Addr", "Site C"));
  EXPECT_TRUE(store->KeyExists("FtpUserID", "Site C"));
  EXPECT_TRUE(store->KeyExists("Password", "Site C"));
  EXPECT_EQ((std::vector<std::string>{"New Job"}), JobList());
}

TEST_F(Selection, TypingOverThePlaceholderChangesItWithoutAQuestion) {
  std::string text = kStore;
  // 7 is the length of "[Addr]\n", so the header is put back followed by a "New FTP ID" key with
  // an empty value, the first in the section.
  text.replace(text.find("[Addr]\n"), 7, "[Addr]\nNew FTP ID=\n");
  Load(text);
  // Selecting the placeholder makes it current; typing over it then replaces it on leaving with no
  // question, and its key leaves the store.
  Type(selection->FtpBox(), "New FTP ID");
  ASSERT_EQ("New FTP ID", values.currentFtp);
  Type(selection->FtpBox(), "Site C");
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"Site A", "Site B", "Site C"}), window.comboBoxFtp.items);
  EXPECT_FALSE(store->KeyExists("Addr", "New FTP ID"));
}

// Yes deletes Site A with its Daily job, and Site B, the only one left, becomes current.
TEST_F(Selection, ClearingTheFtpIdAsksToDeleteAndKeepsTheLastOne) {
  dialogs.answers = {mrYes};
  Load();
  Type(selection->FtpBox(), "");
  Leave(selection->FtpBox());
  ASSERT_EQ(1u, dialogs.Texts().size());
  EXPECT_EQ("Delete \"Site A\"?", dialogs.shown[0].text);
  EXPECT_EQ("Delete record", dialogs.shown[0].caption);
  EXPECT_EQ((std::vector<std::string>{"Site B"}), window.comboBoxFtp.items);
  EXPECT_EQ("Site B", values.currentFtp);
  EXPECT_FALSE(store->KeyExists("Addr", "Site A"));
  EXPECT_EQ(nullptr,
            jobs->FindJob("Daily|DownLoadSite A", KeyField::Either, false, Lookup::ByJobKey));

  // With Site B the last FTP ID, the refusal is the second dialog shown; the name comes back in
  // the box and its key stays in the store.
  dialogs.shown.clear();
  dialogs.answers = {mrYes};
  Type(selection->FtpBox(), "");
  Leave(selection->FtpBox());
  ASSERT_EQ(2u, dialogs.shown.size());
  EXPECT_EQ("At least one FTP ID is required. Cannot delete \"Site B\".", dialogs.shown[1].text);
  EXPECT_EQ("Delete last FTP ID", dialogs.shown[1].caption);
  EXPECT_EQ((std::vector<std::string>{"Site B"}), window.comboBoxFtp.items);
  EXPECT_EQ("Site B", window.comboBoxFtp.Text());
  EXPECT_TRUE(store->KeyExists("Addr", "Site B"));
}

// The refused alias leaves the box showing Site A, the FTP ID current before it.
TEST_F(Selection, AliasesAreRefusedInTheFtpIdBoxAndTurnedIntoPromptsInTheUserBox) {
  Load();
  Type(selection->FtpBox(), "<ADDR>");
  Leave(selection->FtpBox());
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Alias (\"<ADDR>\") not allowed in FTP ID combo box.", dialogs.shown[0].text);
  EXPECT_EQ("Invalid Alias", dialogs.shown[0].caption);
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());

  dialogs.answers = {mrYes};
  // In the user box each spelling, "<userid>" or "<USERID>", becomes "<:USERID>"; the queued Yes
  // serves any question the new name raises, and only the resulting current user is checked.
  Type(selection->UserBox(), "x<userid>y<USERID>");
  Leave(selection->UserBox());
  EXPECT_EQ("x<:USERID>y<:USERID>", values.currentUser);
}

// After Load the user list is "", ann and bob, with ann current.
TEST_F(Selection, UserBoxCases) {
  Load();
  // Picking from the drop-down: current at once, before leaving.
  Type(selection->UserBox(), "bob");
  EXPECT_EQ("bob", values.currentUser);
  // Clearing: the empty entry, no question.
  Type(selection->UserBox(), "");
  Leave(selection->UserBox());
  EXPECT_EQ("", values.currentUser);
  EXPECT_TRUE(dialogs.shown.empty());
  // From the empty entry, a new name with several entries in the list: asked.
  dialogs.answers = {mrYes};
  // Starting from the empty entry, an unknown name asks "Add record", and Yes appends it after the
  // existing entries.
  Type(selection->UserBox(), "carol");
  Leave(selection->UserBox());
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Add \"carol\"?", dialogs.shown[0].text);
  EXPECT_EQ("Add record", dialogs.shown[0].caption);
  EXPECT_EQ((std::vector<std::string>{"", "ann", "bob", "carol"}), window.comboBoxUserID.items);
  EXPECT_EQ("carol", values.currentUser);
}

// With focus on the Cancel button, leaving the box commits and asks nothing; once
// committingOnClose is set, as during close, the same leave asks the add-or-change question, here
// answered Cancel.
TEST_F(Selection, MovingToCancelCommitsNothingUnlessClosing) {
  Load();
  Type(selection->FtpBox(), "Site C");
  window.focused = "BitBtnCancel";
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"Site A", "Site B"}), window.comboBoxFtp.items);
  dialogs.answers = {mrCancel};
  selection->Edit().committingOnClose = true;
  Leave(selection->FtpBox());
  EXPECT_EQ(1u, dialogs.shown.size()) << "the close sequence commits what was typed";
}

// In forced change mode, renaming Site A to "site b" collides with Site B regardless of case; the
// message quotes the list's spelling, the box goes back to Site A and the mode resets to emNone.
TEST_F(Selection, ChangeToAnExistingNameIsIgnored) {
  Load();
  selection->Edit().mode = emChange;
  Type(selection->FtpBox(), "site b");
  Leave(selection->FtpBox());
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("\"Site B\" already exists, change ignored.", dialogs.shown[0].text);
  EXPECT_EQ("Change validation", dialogs.shown[0].caption);
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());
  EXPECT_EQ(emNone, selection->Edit().mode);
}

// A change that only alters letter case matches just its own row, so nothing is asked; the key is
// written again, which puts "SITE A" after "Site B" in the section.
TEST_F(Selection, ChangeOfLetterCaseKeepsWhatWasTyped) {
  Load();
  selection->Edit().mode = emChange;
  Type(selection->FtpBox(), "SITE A");
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"SITE A", "Site B"}), window.comboBoxFtp.items);
  EXPECT_EQ("a.example.org", store->ReadString("Addr", "SITE A", ""));
  EXPECT_EQ((std::vector<std::string>{"Site B", "SITE A"}), store->ReadSection("Addr"))
      << "the key is written again in the new spelling";
}

// In read-only mode the typed name is neither asked about nor added, and the box shows Site A
// again.
TEST_F(Selection, ReadOnlyRefusesEveryChange) {
  Load(kStore, /*readOnly=*/true);
  Type(selection->FtpBox(), "Site C");
  Leave(selection->FtpBox());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((std::vector<std::string>{"Site A", "Site B"}), window.comboBoxFtp.items);
  EXPECT_EQ("Site A", window.comboBoxFtp.Text());
}

// The selection is changed before the click handler runs, as a click would leave it; the handler
// makes Weekly current, and the exit handler stores the selection in the index that RefillJobList
// reads back.
TEST_F(Selection, JobListClicksAndLeaving) {
  Load();
  window.listBoxJobName.SetSelected(0, false);
  window.listBoxJobName.SetSelected(1, true);
  selection->ListBoxJobNameClick();
  EXPECT_EQ("Weekly", values.currentJob);
  EXPECT_EQ(ChangeMark::Changed, context.marks.jobList);
  selection->ListBoxJobNameExit();
  // The index now holds the list's selection: a refill shows it again.
  selection->RefillJobList();
  EXPECT_EQ((std::vector<std::string>{"Weekly"}), SelectedJobs());
}

}  // namespace
}  // namespace ostrel::test
