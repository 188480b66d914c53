// The real main window on a store of 50 jobs and on one of 5,000, both
// under 20 FTP IDs: the time from starting the window (store load included)
// to its first paint, and the time from picking another FTP ID to the job
// list painted with that FTP ID's jobs. The large store may cost at most
// half again the small one's time; the ratios are printed at the end.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

namespace {

using namespace ostrel;
namespace fs = std::filesystem;

constexpr int kFtpIds = 20;
constexpr int kLines = 10;

std::string FtpId(int f) { return "Site " + std::to_string(f); }

// jobs jobs spread over the FTP IDs and both directions, ten command lines
// each, the first one selected; with the settings a first start writes, so
// that starting on it reads the store and writes nothing.
std::string StoreText(int jobs, const std::string& programDir) {
  std::string t = "[Alias]\nScriptFile=" + programDir + "ostrel.spt\n[Options]\nRunJob=" +
                  programDir +
                  "ostrel-ftp\nAutoExit=0\nDeleteScript=1\nAllowEmptyOpenClose=0\n"
                  "[Parms]\n-s:<ScriptFile>=1\n[ScriptConstants]\nOpen0=open <Addr>\n"
                  "Open1=<UserID>\nOpen2=<Password>\nClose0=! pause\nClose1=quit\n";
  t += "[Addr]\n";
  for (int f = 0; f < kFtpIds; ++f) t += FtpId(f) + "=host" + std::to_string(f) + ".example\n";
  for (const char* section : {"FtpUserID", "Password"}) {
    t += std::string("[") + section + "]\n";
    for (int f = 0; f < kFtpIds; ++f) t += FtpId(f) + "=value\n";
  }
  t += "[Users]\nanonymous=0\nguest=0\nme=1\n[Scripts]\n";
  auto key = [](int j) {
    return "Job " + std::to_string(j) + ((j / kFtpIds) % 2 ? "|DownLoad" : "|UpLoad") +
           FtpId(j % kFtpIds);
  };
  for (int j = 0; j < jobs; ++j) t += key(j) + (j == 0 ? "=2\n" : "=0\n");
  for (int j = 0; j < jobs; ++j) {
    t += "[" + key(j) + "]\n";
    for (int l = 0; l < kLines; ++l)
      t += "get /pub/dir" + std::to_string(l) + "/file.txt local.txt=1\n";
  }
  return t;
}

// The folders of an installed program, one set per store size, with the
// store written afresh before each start so that every start sees the same
// file.
class ProgramFolders {
 public:
  explicit ProgramFolders(int jobs)
      : root_(fs::temp_directory_path() / ("ostrel_main_window_bench_" +
                                           std::to_string(::getpid()) + "_" +
                                           std::to_string(jobs))) {
    for (const char* d : {"prog", "cwd", "config", "etc", "state"})
      fs::create_directories(root_ / d);
    std::ofstream(root_ / "prog/ostrel-ftp") << "#!/bin/sh\n";
    const std::string r = root_.string() + "/";
    paths_.programFile = r + "prog/ostrel";
    paths_.programDir = r + "prog/";
    paths_.currentDir = r + "cwd/";
    paths_.configDir = r + "config/";
    paths_.systemDir = r + "etc/";
    paths_.stateDir = r + "state/";
    paths_.tempDir = r;
    store_ = StoreText(jobs, paths_.programDir);
  }
  ~ProgramFolders() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const ProgramPaths& Paths() const { return paths_; }
  void WriteStore() const { std::ofstream(root_ / "prog/ostrel.ini") << store_; }

 private:
  fs::path root_;
  ProgramPaths paths_;
  std::string store_;
};

const ProgramFolders& Folders(int jobs) {
  static std::map<int, std::unique_ptr<ProgramFolders>> made;
  auto& f = made[jobs];
  if (!f) f = std::make_unique<ProgramFolders>(jobs);
  return *f;
}

// Notes each paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Lets the window work until the watch saw a paint; the paint itself has
// been done by then, since the filter runs inside its delivery.
void UntilPainted(PaintWatch& watch) {
  QElapsedTimer waited;
  waited.start();
  while (!watch.painted) {
    QCoreApplication::processEvents();
    if (waited.elapsed() > 10000) throw std::runtime_error("the window never painted");
  }
}

// The program as ostrel-gui puts it together, started on the store.
struct StartedWindow {
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  PaintWatch jobListPaint{window.findChild<QListView*>("ListBoxJobName")->viewport()};
  std::unique_ptr<FormMainRules> rules;
  std::unique_ptr<AppController> controller;

  explicit StartedWindow(const ProgramPaths& paths) {
    FormMainRules::Environment env;
    env.paths = paths;
    env.display = true;
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    controller = std::make_unique<AppController>(window, *rules);
    rules->FormCreate({});
    window.show();
    UntilPainted(jobListPaint);
  }
  ~StartedWindow() { window.onClose = nullptr; }

  QComboBox& FtpBox() { return *window.findChild<QComboBox*>("ComboBoxFtp"); }
  QListView& JobList() { return *window.findChild<QListView*>("ListBoxJobName"); }
};

// Settles what a start left queued (activation, deferred deletes), outside
// the timed part.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  const ProgramFolders& folders = Folders(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    folders.WriteStore();
    state.ResumeTiming();
    auto started = std::make_unique<StartedWindow>(folders.Paths());
    state.PauseTiming();
    Settle();
    started.reset();
    Settle();
    state.ResumeTiming();
  }
}

// Picks the FTP IDs one after the other, as a person picks from the list.
void BM_SwitchFtpId(benchmark::State& state) {
  const ProgramFolders& folders = Folders(static_cast<int>(state.range(0)));
  folders.WriteStore();
  StartedWindow started(folders.Paths());
  Settle();
  QComboBox& box = started.FtpBox();
  if (box.count() < 2) {
    state.SkipWithError("the store has fewer than two FTP IDs");
    return;
  }
  int next = box.currentIndex();
  std::size_t listed = 0;
  for (auto _ : state) {
    next = (next + 1) % box.count();
    started.jobListPaint.painted = false;
    box.setCurrentIndex(next);
    emit box.activated(next);
    UntilPainted(started.jobListPaint);
    listed += static_cast<std::size_t>(started.JobList().model()->rowCount());
  }
  state.counters["jobs listed"] =
      static_cast<double>(listed) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_OpenToFirstPaint)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchFtpId)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

// Prints as the console does, then each benchmark's large store against its
// small one.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, byStore] : times_) {
      const auto small = byStore.find("50"), large = byStore.find("5000");
      if (small == byStore.end() || large == byStore.end() || small->second <= 0) continue;
      std::printf("%s: 5000 jobs / 50 jobs = %.2fx (target <= 1.5x)\n", name.c_str(),
                  large->second / small->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
