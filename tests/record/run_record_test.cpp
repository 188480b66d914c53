// A record survives the trip through its JSON line, keeps no secret, and a
// damaged line is skipped instead of stopping the history.
#include "record/run_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "record/iso_time.h"
#include "record/job_results.h"

namespace ostrel {
namespace {

RunRecord SampleRecord() {
  RunRecord r;
  r.started = "2026-12-13T06:30:00+01:00";
  r.ended = "2026-12-13T06:30:04+01:00";
  r.store = "/home/ann/.config/ostrel/ostrel.ini";
  r.user = "ann";
  r.ftpId = "Site \"A\"";
  r.address = "ftp.example.org";
  r.direction = "upload";
  r.jobs = {"Report", "Logs"};
  r.exitStatus = 0;
  r.clientStatus = 0;
  r.outcome = RecordOutcome::Ok;
  r.transfers = {{"report.pdf", "upload", 12345, 0.5}, {"a\tb.log", "upload", 0, 0}};
  r.output = "/home/ann/.local/state/ostrel/runs/run-1.out";
  return r;
}

TEST(RunRecordTest, LineIsOneJsonObjectWithTheNamedFieldsAndReadsBackTheSame) {
  const RunRecord r = SampleRecord();
  const std::string line = RecordLine(r);
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one record is one line";
  const auto j = nlohmann::json::parse(line);
  for (const char* field : {"started", "ended", "store", "user", "ftp_id", "address", "direction",
                            "jobs", "exit_status", "client_status", "outcome", "reason",
                            "transfers", "output"})
    EXPECT_TRUE(j.contains(field)) << field;
  EXPECT_EQ(j["outcome"], "ok");
  EXPECT_EQ(j["transfers"][0]["bytes"], 12345);
  EXPECT_EQ(ParseRecordLine(line), r);
}

TEST(RunRecordTest, AbsentClientStatusAndOutputAreNullAndReadBackEmpty) {
  RunRecord r = SampleRecord();
  r.clientStatus.reset();
  r.output.clear();
  r.outcome = RecordOutcome::Refused;
  const auto j = nlohmann::json::parse(RecordLine(r));
  EXPECT_TRUE(j["client_status"].is_null());
  EXPECT_TRUE(j["output"].is_null());
  EXPECT_EQ(ParseRecordLine(RecordLine(r)), r);
}

TEST(RunRecordTest, EveryOutcomeHasItsWordBothWays) {
  const std::pair<RecordOutcome, const char*> table[] = {
      {RecordOutcome::Ok, "ok"},           {RecordOutcome::Failed, "failed"},
      {RecordOutcome::TimedOut, "timed-out"}, {RecordOutcome::Stopped, "stopped"},
      {RecordOutcome::Refused, "refused"}, {RecordOutcome::Test, "test"}};
  for (const auto& [outcome, word] : table) {
    EXPECT_EQ(OutcomeWord(outcome), word);
    EXPECT_EQ(OutcomeFromWord(word), outcome);
  }
  EXPECT_EQ(OutcomeFromWord("fine"), std::nullopt);
}

TEST(RunRecordTest, TextThatIsNotUtf8StillMakesValidJson) {
  RunRecord r = SampleRecord();
  r.jobs = {"Bericht \xE4nderung"};  // a store written in Latin-1
  const std::string line = RecordLine(r);
  EXPECT_TRUE(nlohmann::json::accept(line));
  ASSERT_TRUE(ParseRecordLine(line).has_value());
}

TEST(RunRecordTest, LinesThatAreNotWholeRecordsAreRefused) {
  const std::string whole = RecordLine(SampleRecord());
  const std::string cases[] = {
      "",
      "not json",
      whole.substr(0, whole.size() / 2),  // cut by a full disk
      "[1,2,3]",
      R"({"started":"x","ended":"y","ftp_id":"S","jobs":[],"exit_status":0,"outcome":"great","transfers":[]})",
      R"({"started":"x","ended":"y","ftp_id":"S","jobs":"Report","exit_status":0,"outcome":"ok","transfers":[]})",
  };
  for (const std::string& line : cases) EXPECT_EQ(ParseRecordLine(line), std::nullopt) << line;
}

TEST(RunRecordTest, SecretsAreMaskedInEveryText) {
  RunRecord r = SampleRecord();
  r.reason = "login refused for ann with s3cret; s3cret again";
  r.address = "ftp://ann:s3cret@ftp.example.org";
  r.transfers[0].file = "s3cret.txt";
  const RunRecord masked = WithoutSecrets(r, {"", "s3cret"});
  EXPECT_EQ(RecordLine(masked).find("s3cret"), std::string::npos);
  EXPECT_EQ(masked.reason, "login refused for ann with ********; ******** again");
  EXPECT_EQ(masked.jobs, r.jobs) << "an empty secret masks nothing";
}

TEST(IsoTimeTest, WrittenTimesParseBackToTheSameInstant) {
  for (std::time_t when : {std::time_t{0}, std::time_t{1797148800}, std::time_t{1781000000}}) {
    const std::string text = IsoTime(when);
    ASSERT_EQ(text.size(), 25u) << text;
    EXPECT_EQ(ParseIsoTime(text), when) << text;
  }
  EXPECT_EQ(ParseIsoTime("2026-12-13T06:30:00-05:30"), ParseIsoTime("2026-12-13T12:00:00+00:00"));
  for (const char* bad : {"", "2026-12-13", "2026-12-13T06:30:00Z", "2026-12-13T06:30:00+01:00x"})
    EXPECT_EQ(ParseIsoTime(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

TEST(JobResultsTest, TheNewestRunOfEachJobOnItsFtpIdAndDirection) {
  auto run = [](std::string ftpId, std::string direction, std::vector<std::string> jobs,
                RecordOutcome outcome, std::string started) {
    RunRecord r;
    r.ftpId = std::move(ftpId);
    r.direction = std::move(direction);
    r.jobs = std::move(jobs);
    r.outcome = outcome;
    r.started = std::move(started);
    r.reason = outcome == RecordOutcome::Ok ? "" : "the server refused the login";
    return r;
  };
  const JobResults results({
      run("Site", "upload", {"Report", "Logs"}, RecordOutcome::Failed, "2026-12-13T06:30:00+01:00"),
      run("Site", "upload", {"Report"}, RecordOutcome::Ok, "2026-12-13T07:30:00+01:00"),
      run("Site", "upload", {"Report"}, RecordOutcome::Test, "2026-12-13T08:30:00+01:00"),
      run("Site", "download", {"Logs"}, RecordOutcome::Ok, "2026-12-13T09:00:00+01:00"),
      run("Other", "upload", {"Report"}, RecordOutcome::TimedOut, "2026-12-13T10:00:00+01:00"),
  });
  EXPECT_EQ(results.Of("Site", "upload", "Report").result, JobResult::Ok) << "a test run does not count";
  EXPECT_EQ(results.Of("Site", "upload", "Logs").result, JobResult::Failed);
  EXPECT_EQ(results.Of("Site", "download", "Logs").result, JobResult::Ok);
  EXPECT_EQ(results.Of("Other", "upload", "Report").result, JobResult::Failed);
  EXPECT_EQ(results.Of("Other", "download", "Report").result, JobResult::NeverRun);
  EXPECT_EQ(JobResults::Tip(results.Of("Site", "upload", "Logs")),
            "Last run 2026-12-13 06:30:00: failed\nthe server refused the login");
  EXPECT_EQ(JobResults::Tip(results.Of("Site", "upload", "Report")), "Last run 2026-12-13 07:30:00: ok");
  EXPECT_EQ(JobResults::Tip({}), "Not run yet");
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

TEST(TransferListTest, WholeLinesOfTheFourFieldsOnly) {
  const std::string listed =
      "upload\t7\t0.012\treport.txt\n"
      "download\t1048576\t1.5\tdir/with space.bin\n"
      "upload\t-3\t0.1\tnegative\n"
      "sideways\t1\t0.1\tx\n"
      "upload\t12x\t0.1\tx\n"
      "upload\t5\t0.1\t\n"
      "upload\t9\t0.2\tcut-short";
  const auto transfers = ParseTransferList(listed);
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(transfers[0], (TransferRecord{"report.txt", "upload", 7, 0.012}));
  EXPECT_EQ(transfers[1].file, "dir/with space.bin");
  EXPECT_EQ(transfers[1].bytes, 1048576);
}

}  // namespace
}  // namespace ostrel
