// Every way of asking for the Setup dialog goes through the main window's
// Setup command: the page memory is written, what is pending is committed
// before the dialog opens, the window is refreshed after it, and a request
// that asked a question ends when the person cancels Setup instead of asking
// the same question again.
#include <gtest/gtest.h>

#include <functional>

#include "startup/two_site_fixture.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

class SetupRoute : public TwoSiteFixture {};

TEST_F(SetupRoute, EachRequestReachesTheSetupCommandAndEndsOnCancel) {
  struct Case {
    const char* name;
    std::string options;
    std::vector<std::string> args;
    std::function<void()> breakIt;  // the fault the request offers to fix, if any
    std::function<void()> ask;      // the request
    std::string page;               // the page memory the dialog opens on
    const char* question;           // the question answered Yes first, "" for none
    // False where the run has committed the job list itself before it asks,
    // so that nothing is pending when Setup opens.
    bool pendingAtSetup = true;
  };
  const auto run = [&] { rules->RunRequest(RunSender::BitBtnRun); };
  const Case cases[] = {
      {"Setup button",
       "SetUpPage=1,0\n",
       {},
       [] {},
       [&] { rules->Commands()->Command("BitBtnSetup"); },
       "1,0",
       ""},
      {"File menu",
       "SetUpPage=1,0\n",
       {},
       [] {},
       [&] { rules->Commands()->Command("FileMenuSetup"); },
       "1,0",
       ""},
      {"FTP ID box double-click",
       "",
       {},
       [] {},
       [&] { rules->Selection().ComboBoxFtpDblClick(); },
       "2,1",
       ""},
      {"job list double-click",
       "",
       {},
       [] {},
       [&] { rules->Selection().ListBoxJobNameDblClick(); },
       "0,2",
       ""},
      {"Add now?", "", {}, [&] { window.listBoxJobName.Clear(); }, run, "0,2", "Add now?"},
      {"Correct now?",
       "",
       {},
       [&] { Live().WriteString("Alias", "ScriptFile", tmp.File("nowhere/x.spt")); },
       run,
       "3,0",
       "Correct now?"},
      {"Enter now? (address)",
       "",
       {},
       [&] { Live().WriteString("Addr", "Alpha", ""); },
       run,
       "2,0",
       "Enter now?"},
      {"Enter now? (detail lines)",
       "",
       {"/J=Mirror|UpLoadBeta"},
       [] {},
       run,
       "0,3",
       "Enter now?",
       false},
      {"FTP program reassignment",
       "RunJob=/nowhere/ftp\n",
       {},
       [] {},
       run,
       "4,0",
       "Reassign executable program name?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh(c.options, c.args);
    c.breakIt();
    // Something pending for the Setup command to commit: a job list click and
    // FTP ID backups not yet dropped.
    rules->Selection().ListBoxJobNameClick();
    rules->Values().ftpBackupFlag = true;
    Live().WriteString("~Addr", "Alpha", "old.example.org");
    window.editMenuUndo.enabled = true;
    // Yes once; should the request ask again, the second answer is No, so
    // that a loop shows as a second question instead of running forever.
    dialogs.answers = {mrYes, mrNo, mrNo};
    dialogs.setupOutcome = SetupOutcome::Cancelled;
    std::string pageMemory;
    bool committed = false;
    dialogs.onSetup = [&] {
      pageMemory = Live().ReadString("Options", "SetUpPage", "");
      // The dialog backs up [Addr] afresh when it loads; the old backup is
      // gone only when the pending changes were committed first.
      committed = !rules->Values().ftpBackupFlag &&
                  Live().ReadString("~Addr", "Alpha", "") != "old.example.org";
    };

    c.ask();

    EXPECT_EQ(std::vector<std::string>{c.page}, dialogs.setupPages);
    EXPECT_EQ(c.page, pageMemory);
    if (c.pendingAtSetup) {
      EXPECT_TRUE(committed) << "the pending changes were committed before the dialog opened";
    }
    EXPECT_FALSE(rules->Selection().Edit().setupOpen);
    EXPECT_FALSE(window.editMenuUndo.enabled) << "the window was refreshed after the dialog";
    if (*c.question) {
      EXPECT_EQ(1u, dialogs.shown.size()) << "asked once, and nothing more was said";
      EXPECT_TRUE(!dialogs.shown.empty() &&
                  dialogs.shown[0].text.find(c.question) != std::string::npos);
      EXPECT_EQ(rsKeepWindow, rules->State().runStatus);
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
    }
    EXPECT_TRUE(ftp.calls.empty()) << "nothing runs after Setup was cancelled";
    EXPECT_FALSE(window.form.closed);
  }
}

TEST_F(SetupRoute, RestartFromARunRequestEndsTheProgramWithoutRunning) {
  StartFresh("", {});
  Live().WriteString("Addr", "Alpha", "");
  dialogs.answers = {mrYes, mrNo};
  dialogs.setupOutcome = SetupOutcome::Restart;
  rules->RunRequest(RunSender::BitBtnRun);
  EXPECT_EQ(std::vector<std::string>{"2,0"}, dialogs.setupPages);
  EXPECT_EQ(1u, dialogs.shown.size());
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_TRUE(window.form.closed);
}

}  // namespace
}  // namespace ostrel::test
