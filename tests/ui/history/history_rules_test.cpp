// The history window's list and output, without a window: newest first,
// narrowed to the main window's FTP ID unless all are asked for, and the
// selected run's kept output or why there is none.
#include "ui/history/history_rules.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace ostrel {
namespace {

RunRecord RunOf(const std::string& ftpId, const std::string& started, RecordOutcome outcome,
              const std::string& output = "") {
  RunRecord r;
  r.started = started;
  r.ended = started;
  r.ftpId = ftpId;
  r.jobs = {"Report", "Logs"};
  r.outcome = outcome;
  r.transfers = {{"a", "upload", 1000, 0.1}, {"b", "upload", 234, 0.1}};
  r.output = output;
  return r;
}

class HistoryRulesTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::vector<RunRecord> records{
      RunOf("Site", "2026-12-13T06:30:00+01:00", RecordOutcome::Ok, dir.File("one.out")),
      RunOf("Other", "2026-12-13T07:00:00+01:00", RecordOutcome::Failed),
      RunOf("Site", "2026-12-13T08:15:09+01:00", RecordOutcome::Failed, dir.File("gone.out")),
  };
};

TEST_F(HistoryRulesTest, CurrentFtpIdNewestFirstThenAll) {
  HistoryRules rules(records, "Site");
  ASSERT_EQ(rules.Rows().size(), 2u);
  EXPECT_EQ(rules.Rows()[0].time, "2026-12-13 08:15:09");
  EXPECT_EQ(rules.Rows()[1].outcome, "ok");
  EXPECT_EQ(rules.Rows()[1].jobs, "Report, Logs");
  EXPECT_EQ(rules.Rows()[1].files, "2");
  EXPECT_EQ(rules.Rows()[1].bytes, "1,234");
  rules.ShowAllFtpIds(true);
  ASSERT_EQ(rules.Rows().size(), 3u);
  EXPECT_EQ(rules.Rows()[1].ftpId, "Other");
  rules.ShowAllFtpIds(false);
  EXPECT_EQ(rules.Rows().size(), 2u);
}

TEST_F(HistoryRulesTest, WithoutACurrentFtpIdEveryRunShows) {
  HistoryRules rules(records, "");
  EXPECT_TRUE(rules.AllFtpIds());
  rules.ShowAllFtpIds(false);
  EXPECT_EQ(rules.Rows().size(), 3u);
}

TEST_F(HistoryRulesTest, OutputOfTheSelectedRunOrWhyThereIsNone) {
  dir.Write("one.out", "226 Transfer complete.\n");
  records[2].reason = "the server refused the login";
  HistoryRules rules(records, "");
  EXPECT_NE(rules.OutputOf(2).find("226 Transfer complete."), std::string::npos);
  EXPECT_NE(rules.OutputOf(1).find("No output was kept"), std::string::npos);
  const std::string gone = rules.OutputOf(0);
  EXPECT_EQ(gone.rfind("the server refused the login", 0), 0u) << "the reason comes first";
  EXPECT_NE(gone.find("is gone"), std::string::npos);
  EXPECT_EQ(rules.OutputOf(3), "");
  EXPECT_EQ(rules.OutputOf(-1), "");
}

TEST_F(HistoryRulesTest, AHugeOutputShowsItsEnd) {
  dir.Write("one.out", std::string(400 * 1024, 'x') + "\nthe last line\n");
  HistoryRules rules(records, "Site");
  const std::string shown = rules.OutputOf(1);
  EXPECT_LT(shown.size(), 300u * 1024);
  EXPECT_EQ(shown.rfind("[...]\n", 0), 0u);
  EXPECT_NE(shown.find("the last line"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
