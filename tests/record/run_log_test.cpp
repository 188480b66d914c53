// The run log on disk: records from runs that end together never mix, a
// damaged line costs only itself, and the folder and files stay private.
#include "record/run_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "record/history_text.h"
#include "record/kept_output.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

RunRecord RecordOf(const std::string& ftpId, int n) {
  RunRecord r;
  r.started = "2026-12-13T06:30:00+00:00";
  r.ended = "2026-12-13T06:30:07+00:00";
  r.ftpId = ftpId;
  r.jobs = {"Job " + std::to_string(n)};
  // Long enough that a torn write would show.
  r.reason = std::string(3000, static_cast<char>('a' + n % 26));
  return r;
}

TEST(RunLogTest, RecordsAppendedTogetherByManyProcessesStayWholeLines) {
  test::TempDir dir;
  const std::string log = dir.File("runs.jsonl");
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  constexpr int kRuns = 20;
  std::vector<pid_t> children;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(start[1]);
      char go;
      // Every child waits here until the parent closes the pipe: they all
      // append at once.
      (void)!read(start[0], &go, 1);
      _exit(AppendRunRecord(log, RecordLine(RecordOf("Site", i))) == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RunLogRead read = ReadRunLog(log);
  EXPECT_EQ(read.damagedLines, 0);
  ASSERT_EQ(read.records.size(), static_cast<size_t>(kRuns));
  std::set<std::string> jobs;
  for (const RunRecord& r : read.records) jobs.insert(r.jobs.at(0));
  EXPECT_EQ(jobs.size(), static_cast<size_t>(kRuns));
  struct stat st {};
  ASSERT_EQ(stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RunLogTest, DamagedLinesAreCountedAndTheRestIsRead) {
  test::TempDir dir;
  dir.Write("runs.jsonl", RecordLine(RecordOf("A", 1)) + "{\"started\":\n\n" +
                              RecordLine(RecordOf("B", 2)) + "{\"cut");
  const RunLogRead read = ReadRunLog(dir.File("runs.jsonl"));
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.damagedLines, 2);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].ftpId, "B");
}

TEST(RunLogTest, AMissingLogIsAnEmptyHistoryAndAnUnreadableOneAnError) {
  test::TempDir dir;
  EXPECT_EQ(ReadRunLog(dir.File("none.jsonl")).error, 0);
  EXPECT_TRUE(ReadRunLog(dir.File("none.jsonl")).records.empty());
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
  EXPECT_NE(ReadRunLog(dir.File("folder")).error, 0);
}

TEST(KeptOutputTest, PruningKeepsTheNewestAndLeavesOtherFiles) {
  test::TempDir dir;
  for (int i = 0; i < 5; ++i) dir.Write(KeptOutputName(1797148800 + i * 60, 100 + i), "out");
  dir.Write("notes.txt", "mine");
  PruneKeptOutputs(dir.path(), 3);
  std::string bytes;
  EXPECT_FALSE(test::TempDir::ReadFile(dir.File(KeptOutputName(1797148800, 100)), bytes));
  EXPECT_FALSE(test::TempDir::ReadFile(dir.File(KeptOutputName(1797148860, 101)), bytes));
  for (int i = 2; i < 5; ++i)
    EXPECT_TRUE(test::TempDir::ReadFile(dir.File(KeptOutputName(1797148800 + i * 60, 100 + i)), bytes));
  EXPECT_TRUE(test::TempDir::ReadFile(dir.File("notes.txt"), bytes));
  EXPECT_EQ(KeptOutputName(1797148800, 42), "run-20261213T080000Z-42.out");
}

TEST(HistoryTextTest, LastRunsOldestFirstAndOneLineEach) {
  std::vector<RunRecord> all;
  for (int i = 0; i < 5; ++i) all.push_back(RecordOf("S" + std::to_string(i), i));
  const auto last = LastRuns(all, 2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].ftpId, "S3");
  EXPECT_EQ(last[1].ftpId, "S4");
  EXPECT_EQ(LastRuns(all, 50).size(), 5u);
  EXPECT_TRUE(LastRuns(all, 0).empty());

  RunRecord r = RecordOf("Site", 0);
  r.jobs = {"Report", "Logs"};
  r.transfers = {{"a", "upload", 1200, 0.1}, {"b", "upload", 34, 0.1}};
  EXPECT_EQ(HistoryLine(r), "2026-12-13 06:30:00  Site  Report, Logs  ok  2 files  1,234 bytes  7 s");
  r.transfers.resize(1);
  r.outcome = RecordOutcome::Refused;
  r.ended = "garbled";
  EXPECT_EQ(HistoryLine(r), "2026-12-13 06:30:00  Site  Report, Logs  refused  1 file  1,200 bytes");
  EXPECT_EQ(GroupedBytes(1234567), "1,234,567");
  EXPECT_EQ(GroupedBytes(999), "999");
}

}  // namespace
}  // namespace ostrel
