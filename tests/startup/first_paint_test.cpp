// What the first paint of the main window does with what start-up decided.
#include <gtest/gtest.h>

#include "two_site_fixture.h"
#include "ui/viewer/view_script.h"

namespace ostrel::test {
namespace {

using FirstPaint = TwoSiteFixture;

// The second FormPaint checks that the run started at the first paint is not started again: only
// one ftp call is recorded.
TEST_F(FirstPaint, RunImmediatelyRunsOnceAndEnds) {
  Start({"/R", "/J=Report|DownLoadBeta", "/P=secret"});
  rules->FormPaint();
  rules->FormPaint();
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_EQ("open beta.example.org\nann\nsecret\nget report.csv\nquit\n", ftp.calls[0].script)
      << "the user logs in where the FTP ID has no login; no pause without a person";
  EXPECT_TRUE(window.form.closed);
  // Status 0 for the finished run, against 2 for the refused arguments further down.
  EXPECT_EQ(0, rules->State().exitStatus);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(dialogs.views.empty());
}

// The unattended run saves the job it ran as the current one; closing
// afterwards keeps that, whether or not the close saves the selection again.
TEST_F(FirstPaint, AnUnattendedRunsJobIsTheCurrentOneAfterTheClose) {
  // The run is checked once plain and once with /E; each pass rebuilds the rules, window, dialogs,
  // calls and store so the first pass leaves nothing for the second.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/R", "/J=Report|DownLoadBeta", "/P=secret"},
        std::vector<std::string>{"/E", "/R", "/J=Report|DownLoadBeta", "/P=secret"}}) {
    rules.reset();
    window = MemMainWindow();
    dialogs = ScriptedDialogs();
    // Only the /E pass shows the viewer; its answer is set to Run for that pass.
    dialogs.viewResult = ViewResult::Run;
    ftp.calls.clear();
    // The store is written afresh, so the selection saved by the first pass cannot satisfy the
    // second pass's checks.
    WriteStore("");
    Start(args);
    rules->FormPaint();
    ASSERT_EQ(1u, ftp.calls.size()) << ::testing::PrintToString(args);
    rules->FormClose();
    // In the Scripts section "2" marks the current job, "1" a selected one and "0" one not
    // selected.
    EXPECT_EQ("2", Read(Store(), "Scripts", "Report|DownLoadBeta")) << ::testing::PrintToString(args);
    // The other lists keep their selection, the former current job as one.
    EXPECT_EQ("1", Read(Store(), "Scripts", "Backup|UpLoadAlpha")) << ::testing::PrintToString(args);
    EXPECT_EQ("1", Read(Store(), "Scripts", "Logs|DownLoadAlpha")) << ::testing::PrintToString(args);
    EXPECT_EQ("0", Read(Store(), "Scripts", "Fetch|DownLoadBeta")) << ::testing::PrintToString(args);
    // The lambda reads the first line of the job's section back; an empty section gives an empty
    // string and fails the check.
    EXPECT_EQ("get report.csv=1", [&] {
      TIniFile ini(Store());
      const auto lines = ini.ReadSection("Report|DownLoadBeta");
      return lines.empty() ? std::string() : lines.front() + "=" + ini.ReadString("Report|DownLoadBeta", lines.front(), "");
    }()) << "the job's lines stay";
  }
}

// /E alone views the script at the first paint and runs it because the viewer answers Run; the
// window stays open for the person.
TEST_F(FirstPaint, ViewAtStartViewsOnceThenTheWindowIsAPersonsAgain) {
  Start({"/E"});
  dialogs.viewResult = ViewResult::Run;
  rules->FormPaint();
  EXPECT_EQ(1u, dialogs.views.size());
  EXPECT_EQ(' ', rules->State().runMode) << "the view at start is used up";
  EXPECT_EQ(1u, ftp.calls.size());
  EXPECT_FALSE(window.form.closed);

  // A second paint neither views nor runs again.
  rules->FormPaint();
  EXPECT_EQ(1u, dialogs.views.size());
  EXPECT_EQ(1u, ftp.calls.size());
}

TEST_F(FirstPaint, ViewAndRunUnattendedEndsAfterTheRun) {
  Start({"/E", "/R"});
  rules->FormPaint();
  EXPECT_EQ(1u, dialogs.views.size());
  EXPECT_EQ(1u, ftp.calls.size());
  // The mode stays 'B' here, unlike the ' ' left after /E alone.
  EXPECT_EQ('B', rules->State().runMode);
  EXPECT_TRUE(window.form.closed);
}

// Each argument list is refused at the first paint: the window closes with status 2, and nothing
// is viewed or run.
TEST_F(FirstPaint, RejectedParametersEndTheProgramWithoutRunning) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/Q"}, std::vector<std::string>{"/R", "/J=Nothing"},
        std::vector<std::string>{"/E", "/P="}}) {
    rules.reset();
    window = MemMainWindow();
    WriteStore("");
    Start(args);
    rules->FormPaint();
    EXPECT_TRUE(window.form.closed) << ::testing::PrintToString(args);
    EXPECT_EQ(2, rules->State().exitStatus) << ::testing::PrintToString(args);
    EXPECT_TRUE(ftp.calls.empty()) << ::testing::PrintToString(args);
    EXPECT_TRUE(dialogs.views.empty()) << ::testing::PrintToString(args);

    // Closing then keeps no selection: nothing the window shows was chosen.
    window.radioGroupUpDown.SetItemIndex(1);
    rules->Selection().RadioGroupUpDownClick();
    SelectOnly({});
    rules->Selection().ListBoxJobNameClick();
    rules->FormClose();
    EXPECT_EQ("1", Read(Store(), "Scripts", "Logs|DownLoadAlpha"))
        << ::testing::PrintToString(args);
  }
}

// Without arguments the first paint runs nothing and shows no viewer, and the window stays open.
TEST_F(FirstPaint, NoParametersLeavesTheWindowToThePerson) {
  Start();
  rules->FormPaint();
  EXPECT_FALSE(window.form.closed);
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_TRUE(dialogs.views.empty());
}

}  // namespace
}  // namespace ostrel::test
