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
  // The records are kept in log order, and the rows run from the log's end backwards. With "Site"
  // shown, record 2 is row 0 and record 0 is row 1. Record 0's one.out is written only by the
  // tests that need it, and gone.out is never written, so record 2 always names a missing file.
  std::vector<RunRecord> records{
      RunOf("Site", "2026-12-13T06:30:00+01:00", RecordOutcome::Ok, dir.File("one.out")),
      RunOf("Other", "2026-12-13T07:00:00+01:00", RecordOutcome::Failed),
      RunOf("Site", "2026-12-13T08:15:09+01:00", RecordOutcome::Failed, dir.File("gone.out")),
  };
};

// Row 1 is record 0. Its bytes are 1000 + 234 = 1234, shown with a thousands separator as "1,234",
// and its two transfers give files "2". The row's time is the started stamp with the "T" replaced
// by a space and the offset dropped. Rows() follows each ShowAllFtpIds call.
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

// With no current FTP ID, AllFtpIds starts true. Turning it off still lists all three runs,
// because there is no ID to narrow to.
TEST_F(HistoryRulesTest, WithoutACurrentFtpIdEveryRunShows) {
  HistoryRules rules(records, "");
  EXPECT_TRUE(rules.AllFtpIds());
  rules.ShowAllFtpIds(false);
  EXPECT_EQ(rules.Rows().size(), 3u);
}

// OutputOf takes a row of the current list. With every FTP ID shown, row 2 is record 0 (its file
// is read), row 1 is Other's run (no output named) and row 0 is record 2 (file gone). Rows 3 and
// -1 lie outside the list and give "". The Test outcome is checked on a HistoryRules built again
// over the changed records.
TEST_F(HistoryRulesTest, OutputOfTheSelectedRunOrWhyThereIsNone) {
  dir.Write("one.out", "226 Transfer complete.\n");
  records[2].reason = "the server refused the login";
  HistoryRules rules(records, "");
  EXPECT_NE(rules.OutputOf(2).find("226 Transfer complete."), std::string::npos);
  EXPECT_NE(rules.OutputOf(1).find("No output was kept"), std::string::npos);
  records[1].outcome = RecordOutcome::Test;
  EXPECT_NE(HistoryRules(records, "").OutputOf(1).find("starts no FTP program"), std::string::npos)
      << "a TestOnly run never has output, whatever the FTP program";
  // When the output file is missing, the recorded reason opens the text and a note that the file
  // is gone follows it.
  const std::string gone = rules.OutputOf(0);
  EXPECT_EQ(gone.rfind("the server refused the login", 0), 0u) << "the reason comes first";
  EXPECT_NE(gone.find("is gone"), std::string::npos);
  EXPECT_EQ(rules.OutputOf(3), "");
  EXPECT_EQ(rules.OutputOf(-1), "");
}

// A 400 KiB file comes back under 300 KiB. It starts with the "[...]" marker and keeps the file's
// end, so the last line survives. Row 1 under "Site" is record 0, the run that owns one.out.
TEST_F(HistoryRulesTest, AHugeOutputShowsItsEnd) {
  dir.Write("one.out", std::string(400 * 1024, 'x') + "\nthe last line\n");
  HistoryRules rules(records, "Site");
  const std::string shown = rules.OutputOf(1);
  EXPECT_LT(shown.size(), 300u * 1024);
  EXPECT_EQ(shown.rfind("[...]\n", 0), 0u);
  EXPECT_NE(shown.find("the last line"), std::string::npos);
}

// The selected run is the one whose output shows: the newest at first, the
// asked-for one when the window opens on a run, and the same run across a
// change of the filter as long as it is shown.
TEST_F(HistoryRulesTest, TheSelectionFollowsTheRunNotTheRow) {
  // Select(1) picks record 0. Once every FTP ID is shown, Other's run sits between, so the same
  // run moves to row 2. Other's run is then selected; narrowing hides it, so the selection falls
  // back to the newest row, and Select(7) leaves it there.
  HistoryRules rules(records, "Site");
  EXPECT_EQ(rules.Selected(), 0) << "the newest";
  rules.Select(1);
  rules.ShowAllFtpIds(true);
  ASSERT_EQ(rules.Selected(), 2) << "the same run, two rows down now";
  EXPECT_EQ(rules.Rows()[2].time, "2026-12-13 06:30:00");
  rules.Select(1);  // Other's run
  rules.ShowAllFtpIds(false);
  EXPECT_EQ(rules.Selected(), 0) << "no longer shown: the newest";
  rules.Select(7);
  EXPECT_EQ(rules.Selected(), 0) << "a row outside the list is ignored";

  // No rows gives Selected() == -1. The empty-log text differs from the text for a list that holds
  // only other FTP IDs' runs, and it is empty while rows are shown.
  HistoryRules none({}, "Site");
  EXPECT_EQ(none.Selected(), -1);
  EXPECT_EQ(none.NoRunsText(), "No runs recorded yet.");
  HistoryRules others({records[1]}, "Site");
  EXPECT_EQ(others.Selected(), -1);
  EXPECT_NE(others.NoRunsText().find("\"All FTP IDs\""), std::string::npos)
      << "says where the other runs are";
  EXPECT_EQ(rules.NoRunsText(), "");
}

TEST_F(HistoryRulesTest, TheWindowSaysWhichRunsItShowsAndWhereTheOlderOnesAre) {
  HistoryRules site(records, "Site");
  EXPECT_EQ(site.ShownText(), "Runs of FTP ID \"Site\"");
  site.ShowAllFtpIds(true);
  EXPECT_EQ(site.ShownText(), "Runs of every FTP ID");
  // The fourth request field marks a read that left older runs in the log. The count "3" is the
  // number of records handed over, not the two rows "Site" shows.
  HistoryRules newest(HistoryWindowRequest{records, "Site", std::nullopt, true});
  EXPECT_EQ(newest.ShownText(),
            "Runs of FTP ID \"Site\", the newest 3 runs (ostrel --history=N lists older ones)");
  HistoryRules othersOnly(HistoryWindowRequest{{records[1]}, "Site", std::nullopt, true});
  EXPECT_EQ(othersOnly.NoRunsText(),
            "No runs of FTP ID \"Site\" among the newest 1. Tick \"All FTP IDs\" to see the runs "
            "of the others.")
      << "not \"recorded yet\": the older runs were not looked at";
}

// The expected rows follow position in the log, not the started stamp. Record 3 copies record 0,
// so a run that matches twice selects the later copy, row 0. Asking for Other's run turns on every
// FTP ID (rows 3, 2, 1, 0 put it at row 2). A run the log lacks, or none, keeps row 0 and the
// filter.
TEST_F(HistoryRulesTest, OpenedOnARunSelectsItShowingEveryFtpIdWhenItIsAnothers) {
  // The same run twice (a clock set back): the newer one is the run just kept.
  records.push_back(records[0]);
  struct Case {
    const char* what;
    std::optional<RunRecord> select;
    bool all;
    int selected;
  } cases[] = {
      {"the current FTP ID's older run", records[2], false, 1},
      {"another FTP ID's run", records[1], true, 2},
      {"a run found twice: the newer", records[0], false, 0},
      {"a run the log lacks", RunOf("Site", "2027-01-01T00:00:00+00:00", RecordOutcome::Ok), false,
       0},
      {"none", std::nullopt, false, 0},
  };
  for (const Case& c : cases) {
    HistoryRules rules(HistoryWindowRequest{records, "Site", c.select});
    EXPECT_EQ(rules.AllFtpIds(), c.all) << c.what;
    EXPECT_EQ(rules.Selected(), c.selected) << c.what;
  }
}

}  // namespace
}  // namespace ostrel
