// Choosing the current user, Read Only mode with its user state file, and
// what Exit and the close sequence keep.
#include <gtest/gtest.h>

#include "startup/user_state_file.h"
#include "startup_fixture.h"

namespace ostrel::test {
namespace {

using UserChoice = StartupFixture;

// The first user marked 1 wins, bob before carol, even when Anonymous is listed. With none marked,
// a user named anonymous is chosen. Failing that, New User ID is chosen when listed, and otherwise
// the text is empty.
TEST_F(UserChoice, PicksTheUserMarkedCurrentElseAnonymousElseTheEmptyEntry) {
  struct Case {
    const char* users;
    const char* expected;
  } cases[] = {
      {"Anonymous=0\nbob=1\ncarol=1\n", "bob"},
      {"anonymous=0\nbob=0\n", "anonymous"},
      {"bob=0\ncarol=0\n", ""},
      {"bob=0\nNew User ID=0\n", "New User ID"},
  };
  for (const auto& c : cases) {
    tmp.Write("cwd/ostrel.ini", std::string("[Users]\n") + c.users);
    // Each round gets a new combo box, and the rules are reset at its end, so no user list or
    // choice from one start leaks into the next.
    window.comboBoxUserID = MemComboBox();
    Start();
    EXPECT_EQ(c.expected, window.comboBoxUserID.Text()) << c.users;
    EXPECT_EQ(c.expected, rules->Values().currentUser) << c.users;
    rules.reset();
  }
}

// Config=1,1 starts in Read Only mode. With no [Users] section, exactly one message is shown and
// the user falls back to anonymous; the \r in the text splits it into two lines.
TEST_F(UserChoice, ReadOnlyWithoutUsersComplainsAndFallsBackToAnonymous) {
  tmp.Write("cwd/ostrel.ini", "[Options]\nConfig=1,1\n");
  Start();
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("User ID required", dialogs.shown[0].caption);
  EXPECT_EQ(
      "No users have been defined to use Ostrel.\rContact your System Administrator to add your "
      "UserID.",
      dialogs.shown[0].text);
  EXPECT_EQ("anonymous", window.comboBoxUserID.Text());
}

class ReadOnlyMode : public StartupFixture {
 protected:
  // The store's [Scripts] lists Job and Other. The close-box test shows Other selected because the
  // user state file's CurScript names it.
  const std::string storeText =
      "[Options]\nConfig=1,1\nUseIni=x\nRunJob=/usr/bin/ostrel-ftp\n[Users]\nann=1\nbob=0\n"
      "[Alias]\nScriptFile=/tmp/o.spt\n[Parms]\n-s:<ScriptFile>=1\n[ScriptConstants]\nOpen0=open "
      "<Addr>\n[Options]\nAutoExit=0\nDeleteScript=1\nAllowEmptyOpenClose=0\n"
      "[Addr]\nSite=h.example.org\n[Scripts]\nJob|DownLoadSite=2\nOther|DownLoadSite=0\n";
  void SetUp() override {
    StartupFixture::SetUp();
    tmp.Write("cwd/ostrel.ini", storeText);
  }
};

TEST_F(ReadOnlyMode, LocksTheWindowAndReadsTheUserStateFile) {
  // In Read Only mode the remembered state comes from config/ftp_user.ini: CurUser overrides the
  // store's current user, and MainForm sets the placement.
  tmp.Write("config/ftp_user.ini",
            "[Options]\nCurUser=bob\nCurScript=\nMainForm=10,20,330,400,0\nEditForm=ERROR\n"
            "RunJob=/usr/bin/ostrel-ftp\n");
  Start();
  EXPECT_EQ("Ostrel [Read only]", window.form.Caption());
  EXPECT_TRUE(window.comboBoxFtp.PickOnly());
  EXPECT_TRUE(window.comboBoxUserID.PickOnly());
  EXPECT_FALSE(window.bitBtnSetup.Visible());
  EXPECT_FALSE(window.bitBtnSetup.Enabled());
  EXPECT_EQ(384 - 2 * 8, window.listBoxJobName.bounds.width) << "job list takes the Setup room";
  EXPECT_EQ("bob", window.comboBoxUserID.Text()) << "the remembered user wins over the store";
  // MainForm "10,20,330,400,0" becomes Rect{20,10,400,330}: each pair among the first four numbers
  // is stored in the opposite order to Rect's fields.
  EXPECT_EQ((Rect{20, 10, 400, 330}), window.form.bounds);
  EXPECT_EQ(tmp.File("config/ftp_user.ini"), rules->State().userStatePath);
}

TEST_F(ReadOnlyMode, StartedWithSIsNormalMode) {
  // -s overrides Config=1,1, giving the plain caption, the Setup button, and ann taken from the
  // store.
  Start({"-s"});
  EXPECT_EQ("Ostrel", window.form.Caption());
  EXPECT_TRUE(window.bitBtnSetup.Visible());
  EXPECT_FALSE(window.comboBoxFtp.PickOnly());
  EXPECT_EQ("ann", window.comboBoxUserID.Text());
}

TEST_F(ReadOnlyMode, NeverWritesTheStore) {
  // Replaces the fixture's store with a minimal one so that the byte comparison after Exit and
  // close is exact.
  tmp.Write("cwd/ostrel.ini", "[Options]\nConfig=1\n[Users]\nann=1\n");
  Start();
  rules->BitBtnCancelClick();
  rules->FormClose();
  EXPECT_EQ("[Options]\nConfig=1\n[Users]\nann=1\n", tmp.Read("cwd/ostrel.ini"));
}

TEST_F(ReadOnlyMode, ExitWithoutChangesLeavesTheUserStateFileAlone) {
  const std::string state =
      "[Options]\nCurUser=bob\nCurScript=Other|DownLoadSite\nMainForm=10,20,330,400,0\n"
      "EditForm=ERROR\nRunJob=/usr/bin/ostrel-ftp\n";
  tmp.Write("config/ftp_user.ini", state);
  Start();
  // The script viewer, closed unmoved, marks its placement the same way.
  rules->State().remembered.editForm = "NoChgERROR";
  auto before = std::filesystem::last_write_time(tmp.File("config/ftp_user.ini"));
  rules->BitBtnCancelClick();
  EXPECT_TRUE(window.form.closed);
  EXPECT_EQ("NoChg10,20,330,400,0", rules->State().remembered.mainForm);
  rules->FormClose();
  EXPECT_EQ(before, std::filesystem::last_write_time(tmp.File("config/ftp_user.ini")));
  EXPECT_EQ(state, tmp.Read("config/ftp_user.ini"));
}

TEST_F(ReadOnlyMode, CloseBoxRewritesTheUserStateFileWithTheSameValues) {
  tmp.Write("config/ftp_user.ini",
            "[Options]\nCurUser=bob\nCurScript=Other|DownLoadSite\nMainForm=10,20,330,400,0\n"
            "EditForm=ERROR\nRunJob=/usr/bin/ostrel-ftp\n");
  Start();
  // The selected job is the user state file's CurScript, Other, not the store's current job.
  EXPECT_EQ((std::vector<std::string>{"Job", "Other"}), window.listBoxJobName.items);
  EXPECT_EQ((std::vector<bool>{false, true}), window.listBoxJobName.selected)
      << "the remembered job, not the store's current one";
  window.comboBoxUserID.SetText("ann");
  // Without Exit, close rewrites the whole file, and only CurUser differs from what was read.
  rules->FormClose();  // no Exit: the placement is not marked
  EXPECT_EQ(
      "[Options]\nCurUser=ann\nCurScript=Other|DownLoadSite\nMainForm=10,20,330,400,0\n"
      "EditForm=ERROR\nRunJob=/usr/bin/ostrel-ftp\n",
      tmp.Read("config/ftp_user.ini"));
}

using ExitAndClose = StartupFixture;

TEST_F(ExitAndClose, ExitKeepsThePlacementAndCloseRewritesUsersAndDropsBackups) {
  // " bob " with surrounding spaces still matches bob. Sections whose names start with ~ are
  // dropped by the close.
  tmp.Write("cwd/ostrel.ini", "[Users]\nann=1\n bob =0\n[~Addr]\nx=1\n[~~Addr]\ny=2\n");
  Start();
  window.form.bounds = {50, 60, 400, 330};
  window.comboBoxUserID.SetText("bob");
  // ComboBoxChange passes the new text to the rules, and the close then writes it as bob=1 and
  // ann=0.
  rules->Selection().ComboBoxChange(rules->Selection().UserBox());
  rules->BitBtnCancelClick();
  EXPECT_TRUE(window.form.closed);
  rules->FormClose();
  const std::string store = tmp.File("cwd/ostrel.ini");
  // Bounds {50,60,400,330} are stored as 60,50,330,400 with a trailing 0.
  EXPECT_EQ("60,50,330,400,0", Read(store, "Options", "MainForm"));
  EXPECT_EQ("0", Read(store, "Users", "ann"));
  EXPECT_EQ("1", Read(store, "Users", "bob"));
  TIniFile after(store);
  EXPECT_FALSE(after.SectionExists("~Addr"));
  EXPECT_FALSE(after.SectionExists("~~Addr"));
}

TEST_F(ExitAndClose, AnUnattendedRunKeepsThePlacementItFound) {
  // Runs with /R, alone or with /E in either order, leave MainForm as they found it, and an absent
  // entry stays absent. Only the start without arguments writes the bounds, even at 0,0.
  const struct {
    const char* stored;
    std::vector<std::string> args;
    const char* after;
  } cases[] = {
      {"", {"/R"}, "<missing>"},
      {"MainForm=100,200,330,400,0\n", {"/R"}, "100,200,330,400,0"},
      {"", {"/E", "/R"}, "<missing>"},
      {"MainForm=100,200,330,400,0\n", {"/R", "/E"}, "100,200,330,400,0"},
      {"", {}, "0,0,330,400,0"},  // a person's exit keeps even the corner
  };
  for (const auto& c : cases) {
    tmp.Write("cwd/ostrel.ini", std::string("[Options]\n") + c.stored);
    window = MemMainWindow();
    Start(c.args);
    window.form.bounds = {0, 0, 400, 330};
    rules->BitBtnCancelClick();
    EXPECT_TRUE(window.form.closed) << c.stored << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.after, Read(tmp.File("cwd/ostrel.ini"), "Options", "MainForm"))
        << c.stored << ::testing::PrintToString(c.args);
    rules.reset();
  }
}

TEST_F(ExitAndClose, PlacementIsAppliedOnTheNextStart) {
  // Stored "100,200,999,999,1" gives Rect{200,100,400,330}: the position is taken, but the stored
  // size and the final 1 are not.
  tmp.Write("cwd/ostrel.ini", "[Options]\nMainForm=100,200,999,999,1\n");
  Start();
  EXPECT_EQ((Rect{200, 100, 400, 330}), window.form.bounds) << "the main window keeps its size";
  EXPECT_FALSE(window.form.maximized) << "it has no maximize button";
}

TEST_F(ExitAndClose, ViewScriptOffHidesTheButtonAndGrowsTheList) {
  // Config=0,0 hides the View Script button, and both the job type group and the job list grow
  // taller.
  tmp.Write("cwd/ostrel.ini", "[Options]\nConfig=0,0\n");
  Start();
  EXPECT_FALSE(window.bitBtnEditScript.Visible());
  EXPECT_FALSE(window.bitBtnEditScript.Enabled());
  EXPECT_EQ(250 + 28 + 7, window.groupBoxType.bounds.height);
  EXPECT_EQ(140 + 28 + 16, window.listBoxJobName.bounds.height);
}

TEST(UserStateFile, ReadsRecognisedLinesOnly) {
  TempDir tmp;
  // Both CRLF and LF line ends are read. The RunJob value keeps its inner space, the lower-case
  // curuser line does not replace ann, and an absent EditForm leaves editForm empty.
  tmp.Write(
      "u.ini",
      "[Options]\r\nCurUser=ann\r\ncuruser=zed\r\nRunJob=/bin/ftp -x\r\nMainForm=1,2,3,4,0\n");
  RememberedUserState v;
  ASSERT_TRUE(ReadUserStateFile(tmp.File("u.ini"), v));
  EXPECT_EQ("ann", v.curUser);
  EXPECT_EQ("/bin/ftp -x", v.runJob);
  EXPECT_EQ("1,2,3,4,0", v.mainForm);
  EXPECT_EQ("", v.editForm);
  // A missing file returns false rather than an empty state.
  EXPECT_FALSE(ReadUserStateFile(tmp.File("missing.ini"), v));
}

}  // namespace
}  // namespace ostrel::test
