// A run from the window whose FTP program failed: its one message says what
// failed, quotes the last lines the program showed (its terminal is gone by
// then), and offers to open that run in the run history when there is a
// window to open, a person to answer and a window that stays.
#include <gtest/gtest.h>

#include "record/run_log.h"
#include "startup/two_site_fixture.h"

namespace ostrel::test {
namespace {

const std::string kFailed =
    "Job \"Backup\" on FTP ID \"Alpha\" failed: the FTP program ended with exit status 1.";
const std::string kQuestion = "\rOpen the run history?";

class RunFailure : public TwoSiteFixture {
 protected:
  std::vector<HistoryWindowRequest> opened;

  void SetUp() override {
    TwoSiteFixture::SetUp();
    // Twelve lines, the password among them: the message quotes the last ten.
    for (int i = 1; i <= 10; ++i) ftp.shows += "line " + std::to_string(i) + "\n";
    ftp.shows += "PASS alphapw\n530 Login incorrect.\n";
    ftp.outcome = RunOutcome{true, 0, 1};
  }
  void WithHistoryWindow() {
    history = [this](const HistoryWindowRequest& r) { opened.push_back(r); };
  }
  RunLogRead Log() const { return ReadRunLog(tmp.File("state/runs.jsonl")); }
};

TEST_F(RunFailure, TheMessageQuotesTheOutputAndOffersTheRunInTheHistory) {
  const std::string quoted =
      "\rThe last lines of its output:\r    line 3\r    line 4\r    line 5\r    line 6\r    "
      "line 7\r    line 8\r    line 9\r    line 10\r    PASS ********\r    530 Login incorrect.";
  struct Case {
    const char* what;
    bool historyWindow;
    std::string options;
    bool logged;
    std::uint16_t answer;
    std::string message;  // "" when logged
    unsigned buttons;
    bool opens;
    bool closes;
  } cases[] = {
      {"accepted", true, "", false, mrYes, kFailed + quoted + kQuestion, mbYes | mbNo, true, false},
      {"declined", true, "", false, mrNo, kFailed + quoted + kQuestion, mbYes | mbNo, false, false},
      // The program ends after the message: nothing would be left to look at.
      {"AutoExit", true, "AutoExit=1\n", false, mrOk, kFailed + quoted, mbOK, false, true},
      {"no history window", false, "", false, mrOk, kFailed + quoted, mbOK, false, false},
      // A log answers no question: it gets the quote only.
      {"messages to a log", true, "", true, mrYes, "", 0, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    rules.reset();
    window = MemMainWindow();
    dialogs = ScriptedDialogs();
    opened.clear();
    history = nullptr;
    if (c.historyWindow) WithHistoryWindow();
    std::filesystem::remove(tmp.File("state/runs.jsonl"));
    const std::string log = tmp.File("state/log" + std::to_string(++n));
    WriteStore(c.options);
    Start({}, c.logged ? log : "");
    dialogs.answers = {c.answer};

    rules->RunRequest(RunSender::BitBtnRun);

    const RunLogRead kept = Log();
    ASSERT_EQ(1u, kept.records.size()) << c.what << ": the run is in the log, answered or not";
    EXPECT_EQ(c.closes, window.form.closed) << c.what;
    EXPECT_EQ(3, rules->State().exitStatus) << c.what;
    if (c.logged) {
      const std::string text = tmp.Read("state/log" + std::to_string(n));
      EXPECT_TRUE(dialogs.shown.empty()) << c.what;
      EXPECT_NE(std::string::npos, text.find("530 Login incorrect.")) << c.what << text;
      EXPECT_EQ(std::string::npos, text.find("history")) << c.what << text;
    } else {
      ASSERT_EQ(1u, dialogs.shown.size()) << c.what;
      EXPECT_EQ(c.message, dialogs.shown[0].text) << c.what;
      EXPECT_EQ(c.buttons, dialogs.shown[0].buttons) << c.what;
      EXPECT_EQ(MsgKind::Error, dialogs.shown[0].kind) << c.what;
    }
    ASSERT_EQ(c.opens ? 1u : 0u, opened.size()) << c.what;
    if (c.opens) {
      // The window finds the run by the record the log holds.
      ASSERT_TRUE(opened[0].select.has_value()) << c.what;
      EXPECT_EQ(kept.records.back(), *opened[0].select) << c.what;
      EXPECT_EQ("Alpha", opened[0].currentFtpId) << c.what;
      EXPECT_EQ(kept.records, opened[0].records) << c.what;
      HistoryRules shown(opened[0]);
      EXPECT_EQ(0, shown.Selected()) << c.what;
      EXPECT_EQ("failed", shown.Rows()[0].outcome) << c.what;
    }
    // The record's reason is what failed, not the output or the question.
    EXPECT_EQ(kFailed, kept.records[0].reason) << c.what;
    EXPECT_EQ(std::string::npos, kept.lines[0].find("alphapw")) << c.what;
  }
}

TEST_F(RunFailure, TheHistoryCommandOpensTheLogForTheShownFtpIdOrSaysWhyNot) {
  WithHistoryWindow();
  ftp.outcome = RunOutcome{true, 0, 0};
  Start();
  rules->RunRequest(RunSender::BitBtnRun);
  ASSERT_TRUE(rules->Commands()->MenuOpen("FileMenu"));
  EXPECT_TRUE(window.Menu("FileMenuHistory")->Enabled());

  EXPECT_TRUE(rules->RunCommand("FileMenuHistory"));
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ("Alpha", opened[0].currentFtpId);
  ASSERT_EQ(1u, opened[0].records.size());
  EXPECT_EQ("ok", std::string(OutcomeWord(opened[0].records[0].outcome)));
  EXPECT_FALSE(opened[0].select.has_value());

  // A log that cannot be read opens nothing, and says so.
  std::filesystem::remove(tmp.File("state/runs.jsonl"));
  std::filesystem::create_directory(tmp.File("state/runs.jsonl"));
  dialogs.shown.clear();
  EXPECT_TRUE(rules->RunCommand("FileMenuHistory"));
  EXPECT_EQ(1u, opened.size());
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ(0u, dialogs.shown[0].text.rfind(
                    "The run history cannot be read: " + tmp.File("state/runs.jsonl"), 0))
      << dialogs.shown[0].text;
}

// Years of runs would take seconds to list: the window gets the newest
// thousand, and is told when the log holds more.
TEST_F(RunFailure, TheHistoryWindowGetsTheNewestThousandRuns) {
  WithHistoryWindow();
  Start();
  for (size_t runs : {size_t{1000}, size_t{1001}}) {
    std::string log;
    for (size_t i = 0; i < runs; ++i) {
      RunRecord r;
      r.started = "2026-12-13T06:30:00+00:00";
      r.ftpId = "Alpha";
      r.jobs = {"Run " + std::to_string(i)};
      log += RecordLine(r);
    }
    tmp.Write("state/runs.jsonl", log);
    opened.clear();
    rules->RunCommand("FileMenuHistory");
    ASSERT_EQ(1u, opened.size()) << runs;
    ASSERT_EQ(1000u, opened[0].records.size()) << runs;
    EXPECT_EQ("Run " + std::to_string(runs - 1), opened[0].records.back().jobs.at(0)) << runs;
    EXPECT_EQ(runs > 1000, opened[0].olderRuns) << runs;
  }
}

TEST_F(RunFailure, WithoutAHistoryWindowTheMenuItemIsOff) {
  Start();
  ASSERT_TRUE(rules->Commands()->MenuOpen("FileMenu"));
  EXPECT_FALSE(window.Menu("FileMenuHistory")->Enabled());
  EXPECT_TRUE(window.Menu("FileMenuHistory")->Visible());
}

}  // namespace
}  // namespace ostrel::test
