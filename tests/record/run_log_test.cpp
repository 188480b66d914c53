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

// Builds a run seven seconds long with one job, "Job n". reason repeats one letter chosen by n mod
// 26: n = 1 gives 3000 'b's.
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
  // The pipe acts as a start gate for all the children.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  constexpr int kRuns = 20;
  std::vector<pid_t> children;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child closes its write end, so its read sees end of file once the parent closes its
      // own write end.
      close(start[1]);
      char go;
      // Every child waits here until the parent closes the pipe: they all
      // append at once.
      (void)!read(start[0], &go, 1);
      // _exit leaves the child without running the test framework's exit handlers. Its status is 0
      // only when AppendRunRecord returned 0.
      _exit(AppendRunRecord(log, RecordLine(RecordOf("Site", i))) == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Closing the parent's ends releases every waiting child together.
  close(start[0]);
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Twenty undamaged records with twenty distinct jobs means no record was lost, merged or torn.
  const RunLogRead read = ReadRunLog(log);
  EXPECT_EQ(read.damagedLines, 0);
  ASSERT_EQ(read.records.size(), static_cast<size_t>(kRuns));
  std::set<std::string> jobs;
  for (const RunRecord& r : read.records) jobs.insert(r.jobs.at(0));
  EXPECT_EQ(jobs.size(), static_cast<size_t>(kRuns));
  struct stat st {};
  ASSERT_EQ(stat(log.c_str(), &st), 0);
  // The log file must be readable and writable by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The blank line between the records is not counted as damage: only the cut record start and the
// final unterminated fragment count, giving 2.
TEST(RunLogTest, DamagedLinesAreCountedAndTheRestIsRead) {
  test::TempDir dir;
  dir.Write("runs.jsonl", RecordLine(RecordOf("A", 1)) + "{\"started\":\n\n" +
                              RecordLine(RecordOf("B", 2)) + "{\"cut");
  const RunLogRead read = ReadRunLog(dir.File("runs.jsonl"));
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.damagedLines, 2);
  ASSERT_EQ(read.records.size(), 2u);
  // Records keep the order of their lines in the file.
  EXPECT_EQ(read.records[1].ftpId, "B");
}

// Read from the end, the newest records are the ones a whole read ends with,
// whatever the lines' lengths against the pieces the end is read in.
TEST(RunLogTest, TheTailHoldsTheNewestRecordsOfAWholeRead) {
  // 3000 transfers make one line longer than a piece of the tail read.
  RunRecord huge = RecordOf("Huge", 99);
  for (int i = 0; i < 3000; ++i)
    huge.transfers.push_back({"file" + std::to_string(i), "upload", i, 0.5});
  std::string many;
  for (int i = 0; i < 400; ++i) many += RecordLine(RecordOf("Many", i));
  const std::string damaged = "{\"started\":\n";
  const struct {
    const char* what;
    std::string log;
  } logs[] = {
      {"empty", ""},
      {"one record", RecordLine(RecordOf("A", 1))},
      {"more records than one piece holds", many},
      {"a line longer than a piece, first and between",
       RecordLine(huge) + RecordLine(RecordOf("A", 1)) + RecordLine(huge) +
           RecordLine(RecordOf("B", 2))},
      {"damaged lines and a cut last one", damaged + RecordLine(RecordOf("A", 1)) + "\n" + damaged +
                                               RecordLine(RecordOf("B", 2)) + "{\"cut"},
      {"no line break at the end", many + RecordLine(huge).substr(0, RecordLine(huge).size() - 1)},
  };
  test::TempDir dir;
  for (const auto& log : logs) {
    dir.Write("runs.jsonl", log.log);
    const RunLogRead whole = ReadRunLog(dir.File("runs.jsonl"));
    // Counts of zero, a few, and more than the log holds.
    for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{20}, whole.records.size() + 5}) {
      const RunLogRead tail = ReadRunLogTail(dir.File("runs.jsonl"), count);
      // Index where the last count records of the whole read begin: 400 records and count 3 give
      // 397; a count above the size gives 0.
      const size_t from = whole.records.size() > count ? whole.records.size() - count : 0;
      EXPECT_EQ(tail.error, 0) << log.what << ", " << count;
      EXPECT_EQ(std::vector<RunRecord>(whole.records.begin() + static_cast<long>(from),
                                       whole.records.end()),
                tail.records)
          << log.what << ", " << count;
      // The tail's raw lines must stay aligned with its records, as in the whole read.
      EXPECT_EQ(std::vector<std::string>(whole.lines.begin() + static_cast<long>(from),
                                         whole.lines.end()),
                tail.lines)
          << log.what << ", " << count;
    }
    // 1000 is more records than any log here holds, so the tail reads everything and must count
    // the same damage.
    EXPECT_EQ(whole.damagedLines, ReadRunLogTail(dir.File("runs.jsonl"), 1000).damagedLines)
        << log.what << ": all read, all counted";
  }
  // A missing log is not an error, but a folder in its place is.
  EXPECT_EQ(ReadRunLogTail(dir.File("none.jsonl"), 5).error, 0);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
  EXPECT_NE(ReadRunLogTail(dir.File("folder"), 5).error, 0);
}

TEST(RunLogTest, AMissingLogIsAnEmptyHistoryAndAnUnreadableOneAnError) {
  test::TempDir dir;
  EXPECT_EQ(ReadRunLog(dir.File("none.jsonl")).error, 0);
  EXPECT_TRUE(ReadRunLog(dir.File("none.jsonl")).records.empty());
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
  EXPECT_NE(ReadRunLog(dir.File("folder")).error, 0);
}

// Five outputs 60 seconds apart with 3 kept: the two oldest go, and notes.txt, whose name is not a
// kept-output name, stays.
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
  // The name joins "run-", the time as a compact UTC stamp, and the second argument.
  EXPECT_EQ(KeptOutputName(1797148800, 42), "run-20261213T080000Z-42.out");
}

// LastRuns keeps the last n in their original order. Zero gives none; more than there are gives
// all.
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
  // The start time is shown without its T and offset. Jobs are joined by commas, bytes are summed
  // and grouped (1200 + 34 = 1,234), and the duration comes from start to end: 7 s.
  EXPECT_EQ(HistoryLine(r), "2026-12-13 06:30:00  Site  Report, Logs  ok  2 files  1,234 bytes  7 s");
  r.transfers.resize(1);
  r.outcome = RecordOutcome::Refused;
  r.ended = "garbled";
  // An unreadable end time drops the duration, and one transfer reads "1 file".
  EXPECT_EQ(HistoryLine(r), "2026-12-13 06:30:00  Site  Report, Logs  refused  1 file  1,200 bytes");
  EXPECT_EQ(GroupedBytes(1234567), "1,234,567");
  EXPECT_EQ(GroupedBytes(999), "999");
}

}  // namespace
}  // namespace ostrel
