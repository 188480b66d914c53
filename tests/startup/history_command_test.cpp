// `ostrel --history`: which arguments ask for it, and what it prints from a
// run log with good and damaged lines.
#include "startup/history_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "record/run_log.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

// Each case gives the arguments, the count and json flag expected, and whether an error is
// reported; a bare --history asks for 20.
TEST(HistoryCommandTest, ArgumentsThatAskForTheHistory) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> count;  // nullopt: no history asked
    bool json;
    bool error;
  };
  const Case cases[] = {
      {{"/R", "/J=Job|UpLoadSite"}, std::nullopt, false, false},
      {{"--history"}, 20, false, false},
      {{"--history=3"}, 3, false, false},
      {{"--json", "--history=5"}, 5, true, false},
      {{"--history=0"}, std::nullopt, false, true},
      {{"--history=-2"}, std::nullopt, false, true},
      {{"--history=3x"}, std::nullopt, false, true},
      {{"--history="}, std::nullopt, false, true},
      {{"--json"}, std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    std::string error;
    // A zero, negative, non-numeric or empty count, or --json without --history, gives both no
    // request and an error.
    const auto request = HistoryOption(c.args, error);
    const std::string label = c.args.front();
    EXPECT_EQ(!error.empty(), c.error) << label << ": " << error;
    // ASSERT ends the test if presence disagrees, so *c.count below is read only when it is set.
    ASSERT_EQ(request.has_value(), c.count.has_value()) << label;
    if (request) {
      EXPECT_EQ(request->count, *c.count) << label;
      EXPECT_EQ(request->json, c.json) << label;
    }
  }
}

// Three good records then one damaged line; asking for 2 prints B and C, the last two, oldest
// first, and reports the skipped line on the error stream.
TEST(HistoryCommandTest, PrintsTheLastRunsOldestFirstAndSaysWhatItSkipped) {
  test::TempDir dir;
  std::string log;
  for (const char* id : {"A", "B", "C"}) {
    RunRecord r;
    r.started = "2026-12-13T06:30:00+00:00";
    r.ended = "2026-12-13T06:30:02+00:00";
    r.ftpId = id;
    r.jobs = {"Report"};
    // Each record is written as one line, so the log has three lines before the garbage.
    log += RecordLine(r);
  }
  dir.Write("runs.jsonl", log + "garbage\n");
  std::ostringstream out, err;
  EXPECT_EQ(PrintHistory(dir.path(), {2, false}, out, err), 0);
  EXPECT_EQ(out.str(),
            "2026-12-13 06:30:00  B  Report  ok  0 files  0 bytes  2 s\n"
            "2026-12-13 06:30:00  C  Report  ok  0 files  0 bytes  2 s\n");
  EXPECT_NE(err.str().find("1 damaged line skipped"), std::string::npos) << err.str();

  std::ostringstream json, err2;
  EXPECT_EQ(PrintHistory(dir.path(), {1, true}, json, err2), 0);
  // With json and count 1 the output is the last record, C: it is parsed from the last "{\"" in
  // the log and written again to build the expected text.
  EXPECT_EQ(json.str(), RecordLine(*ParseRecordLine(log.substr(log.rfind("{\"")))));

  test::TempDir empty;
  std::ostringstream none, err3;
  // A directory with no run log still returns 0, with a message on the output stream.
  EXPECT_EQ(PrintHistory(empty.path(), {}, none, err3), 0);
  EXPECT_NE(none.str().find("No runs recorded"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
