// The job store at two sizes, 1,000 and 5,000 jobs of ten lines each, to see
// that its cost grows with the store and not with its square: loading the
// index (with one repair, so that it saves), renaming an FTP ID that has 50
// jobs and committing, and the save at shutdown. Each operation must write
// the store exactly once; the "flushes" counter shows it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/file_writer.h"
#include "store/ini_file.h"
#include "store/job_store.h"
#include "store/store_routines.h"
#include "ui/main/job_list_presenter.h"
#include "ui/main/memory_main_window.h"
#include "view/memory_controls.h"

namespace {

using namespace ostrel;

class CountingWriter : public FileWriter {
 public:
  void WriteWhole(const std::string&, const std::string&, mode_t) override { ++writes; }
  int writes = 0;
};

constexpr int kJobsPerFtp = 50;
constexpr int kLines = 10;

// jobs jobs over jobs / 50 FTP IDs (so the renamed FTP ID has 50 jobs at
// either size), plus one FTP ID without jobs that loading gives a placeholder.
const std::string& StoreFile(int jobs) {
  static std::map<int, std::string> files;
  auto [it, made] = files.try_emplace(jobs);
  if (!made) return it->second;
  const int ftps = jobs / kJobsPerFtp;
  std::string t = "[Addr]\n";
  for (int f = 0; f <= ftps; ++f)
    t += "Site " + std::to_string(f) + "=host" + std::to_string(f) + ".example\n";
  for (const char* section : {"FtpUserID", "Password"}) {
    t += std::string("[") + section + "]\n";
    for (int f = 0; f <= ftps; ++f) t += "Site " + std::to_string(f) + "=value\n";
  }
  t += "[Users]\nanonymous=0\nguest=0\nme=1\n[Scripts]\n";
  auto key = [](int j, int f) {
    return "Job " + std::to_string(j) + (j % 2 ? "|UpLoadSite " : "|DownLoadSite ") +
           std::to_string(f);
  };
  for (int j = 0; j < jobs; ++j) t += key(j, j % ftps) + (j == 0 ? "=2\n" : "=0\n");
  for (int j = 0; j < jobs; ++j) {
    t += "[" + key(j, j % ftps) + "]\n";
    for (int l = 0; l < kLines; ++l)
      t += "get /pub/dir" + std::to_string(l) + "/file.txt local.txt=1\n";
  }
  it->second = "/tmp/ostrel_job_index_bench_" + std::to_string(::getpid()) + "_" +
               std::to_string(jobs) + ".ini";
  std::ofstream(it->second) << t;
  return it->second;
}

struct Fixture {
  CountingWriter writer;
  std::unique_ptr<TIniFile> ini;
  TIniVal values;
  MemMainWindow window;
  StoreContext context;
  std::unique_ptr<JobStore> jobs;
  std::unique_ptr<JobListPresenter> presenter;
  explicit Fixture(int jobsCount) {
    window.radioGroupUpDown.index = 1;
    window.comboBoxFtp.text = "Site 0";
    ini = std::make_unique<TIniFile>(StoreFile(jobsCount), &writer);
    jobs = std::make_unique<JobStore>(*ini, values, context);
    presenter = std::make_unique<JobListPresenter>(window, *jobs, context);
  }
};

// Times operation on a fresh store of state.range(0) jobs that prepare has
// set up, and counts the store writes it makes. Building and freeing the
// stores happens while the clock is stopped.
template <class Prepare, class Operation>
void TimeOperation(benchmark::State& state, Prepare prepare, Operation operation) {
  int flushes = 0, runs = 0;
  std::unique_ptr<Fixture> f;
  for (auto _ : state) {
    state.PauseTiming();
    f.reset();
    f = std::make_unique<Fixture>(static_cast<int>(state.range(0)));
    prepare(*f);
    const int before = f->writer.writes;
    state.ResumeTiming();
    operation(*f);
    state.PauseTiming();
    flushes += f->writer.writes - before;
    ++runs;
    state.ResumeTiming();
  }
  state.counters["flushes"] = static_cast<double>(flushes) / runs;
}

void BM_LoadStore(benchmark::State& state) {
  TimeOperation(
      state, [](Fixture&) {}, [](Fixture& f) { f.jobs->LoadStore(); });
}

void BM_RenameFtpAndCommit(benchmark::State& state) {
  TimeOperation(
      state, [](Fixture& f) { f.jobs->LoadStore(); },
      [](Fixture& f) {
        f.jobs->ChangeFtpJobs("Site 1", JobChange::Of(kFtpRenamed).MovedTo("Site 1 renamed"));
        f.presenter->CommitChanges(true);
      });
}

void BM_CloseSequence(benchmark::State& state) {
  TimeOperation(
      state,
      [](Fixture& f) {
        f.jobs->LoadStore();
        for (const char* s : {"Addr", "FtpUserID", "Password"})
          CopySection(*f.ini, s, std::string("~") + s);
        f.window.comboBoxUserID.AddItem("anonymous");
        f.window.comboBoxUserID.AddItem(" me ");
        f.values.currentUser = "me";
      },
      [](Fixture& f) {
        f.presenter->SaveUsers(f.values.currentUser);
        EraseBackups(*f.ini);
        f.ini->Flush();
      });
}

// The store's own share of the close sequence: writing the whole file once.
void BM_FlushOnly(benchmark::State& state) {
  TimeOperation(
      state, [](Fixture& f) { f.ini->WriteString("Users", "me", "0"); },
      [](Fixture& f) { f.ini->Flush(); });
}

BENCHMARK(BM_LoadStore)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameFtpAndCommit)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseSequence)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOnly)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
