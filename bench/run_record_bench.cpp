// What a run's record costs, and what reading the history costs once the run
// log is large: keeping one record (the append, with 200 kept outputs in the
// folder that the prune looks through), and, on a log of 10,000 runs,
// reading it whole (the history window), `ostrel --history` and the
// window's list.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "probe/sample_runs.h"
#include "record/history_text.h"
#include "record/run_journal.h"
#include "record/run_log.h"
#include "startup/history_command.h"
#include "ui/history/history_rules.h"

namespace ostrel {
namespace {

constexpr int kLargeLog = 10000;

std::string NewStateDir() {
  char name[] = "/tmp/ostrel-record-bench-XXXXXX";
  if (!mkdtemp(name)) std::abort();
  return std::string(name) + "/";
}

// A state folder whose runs/ holds as many kept outputs as are ever kept.
std::string StateWithKeptOutputs() {
  const std::string dir = NewStateDir();
  mkdir((dir + "runs").c_str(), 0700);
  for (int i = 0; i < kKeptRuns; ++i) std::ofstream(bench::SampleRun(i, dir).output) << "226\n";
  return dir;
}

// A state folder with a run log of kLargeLog runs, written once.
const std::string& LargeLogDir() {
  static const std::string dir = [] {
    const std::string d = NewStateDir();
    const RunJournal journal(d);
    for (int i = 0; i < kLargeLog; ++i)
      if (!journal.Keep(bench::SampleRun(i, d), {"s3cret"}).empty()) std::abort();
    return d;
  }();
  return dir;
}

void BM_KeepRecord(benchmark::State& state) {
  const std::string dir = StateWithKeptOutputs();
  const RunJournal journal(dir);
  int i = 0;
  for (auto _ : state) {
    const std::string fault = journal.Keep(bench::SampleRun(i++, dir), {"s3cret"});
    if (!fault.empty()) state.SkipWithError(fault.c_str());
  }
}
BENCHMARK(BM_KeepRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadLargeLog(benchmark::State& state) {
  const RunJournal journal(LargeLogDir());
  for (auto _ : state) benchmark::DoNotOptimize(journal.Records());
  struct stat st {};
  stat(RunLogPath(LargeLogDir()).c_str(), &st);
  state.counters["log_bytes"] = static_cast<double>(st.st_size);
}
BENCHMARK(BM_ReadLargeLog)->Unit(benchmark::kMillisecond);

void BM_HistoryOfLargeLog(benchmark::State& state) {
  const HistoryRequest request{static_cast<int>(state.range(0)), state.range(1) != 0};
  for (auto _ : state) {
    std::ostringstream out, err;
    PrintHistory(LargeLogDir(), request, out, err);
    benchmark::DoNotOptimize(out.str());
  }
}
BENCHMARK(BM_HistoryOfLargeLog)
    ->ArgNames({"count", "json"})
    ->Args({kHistoryDefaultCount, 0})
    ->Args({kHistoryDefaultCount, 1})
    ->Args({kLargeLog, 0})
    ->Unit(benchmark::kMillisecond);

void BM_HistoryWindowRows(benchmark::State& state) {
  const std::vector<RunRecord> records = RunJournal(LargeLogDir()).Records();
  for (auto _ : state) benchmark::DoNotOptimize(HistoryRules(records, "Web").Rows());
}
BENCHMARK(BM_HistoryWindowRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
