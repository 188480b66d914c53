// Loading large stores: 10, 50 and 100 MB of jobs. Each load runs in a fresh
// process (store_load_probe) so that its peak resident memory is the load's
// alone. The time is the load's own (the probe measures it), without the
// process start.
//
// Counters: peak_rss_per_file_byte is the probe's peak memory over the
// file's size (the target is at most 2); baseline_rss_MB is the same probe's
// peak on an empty store, the part no store can save; ms_per_MB and
// cpu_ms_per_MB (the load's CPU time, which other programs running at the
// same time disturb less) should not grow with the size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

extern char** environ;

namespace {

struct ProbeRun {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakBytes = 0;
  bool ok = false;
};

// Runs the probe on path and reads its answer and its peak memory.
ProbeRun Probe(const std::string& path) {
  ProbeRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* probe = OSTREL_STORE_LOAD_PROBE;
  char* argv[] = {const_cast<char*>(probe), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, probe, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  ::close(out[0]);
  if (spawned != 0) return run;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(answer.c_str(), "%lf %lf %lf", &run.seconds, &run.cpuSeconds,
                       &run.peakBytes) == 3;
  return run;
}

std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-load-bench-" +
         std::to_string(::getpid()) + "-" + name + ".ini";
}

// A store of about megabytes MB laid out as the program writes one: the
// sites, [Scripts] with every job, then each job's section of ten lines.
const std::string& StoreOf(int megabytes) {
  static std::map<int, std::string> files;
  auto [it, made] = files.try_emplace(megabytes);
  if (!made) return it->second;
  const size_t target = static_cast<size_t>(megabytes) << 20;
  const int jobs = static_cast<int>(target / 420);  // a job's section is about 420 bytes
  const int ftps = jobs / 50 + 1;
  auto key = [&](int j) {
    return "Job " + std::to_string(j) + (j % 2 ? "|UpLoadSite " : "|DownLoadSite ") +
           std::to_string(j % ftps);
  };
  std::string t = "[Addr]\n";
  for (int f = 0; f < ftps; ++f)
    t += "Site " + std::to_string(f) + "=host" + std::to_string(f) + ".example\n";
  t += "[Scripts]\n";
  for (int j = 0; j < jobs; ++j) t += key(j) + (j == 0 ? "=2\n" : "=1\n");
  for (int j = 0; j < jobs && t.size() < target; ++j) {
    t += "[" + key(j) + "]\n";
    for (int l = 0; l < 10; ++l)
      t += "get /pub/dir" + std::to_string(l) + "/file" + std::to_string(j) + ".txt local.txt=1\n";
  }
  it->second = TempPath(std::to_string(megabytes) + "MB");
  std::ofstream(it->second, std::ios::binary) << t;
  std::atexit([] {
    for (const auto& [size, path] : files) std::remove(path.c_str());
  });
  return it->second;
}

double BaselinePeak() {
  static const double peak = [] {
    const std::string path = TempPath("empty");
    std::ofstream(path, std::ios::binary) << "[Addr]\n";
    const double bytes = Probe(path).peakBytes;
    std::remove(path.c_str());
    return bytes;
  }();
  return peak;
}

void BM_LoadLargeStore(benchmark::State& state) {
  const std::string& path = StoreOf(static_cast<int>(state.range(0)));
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const double size = static_cast<double>(file.tellg());
  double peak = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const ProbeRun run = Probe(path);
    if (!run.ok) {
      state.SkipWithError("store_load_probe failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds += run.seconds;
    cpuSeconds += run.cpuSeconds;
    if (run.peakBytes > peak) peak = run.peakBytes;
  }
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_rss_MB"] = peak / 1e6;
  state.counters["peak_rss_per_file_byte"] = peak / size;
  state.counters["baseline_rss_MB"] = BaselinePeak() / 1e6;
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms_per_MB"] = seconds * 1e3 / runs / (size / 1e6);
  state.counters["cpu_ms_per_MB"] = cpuSeconds * 1e3 / runs / (size / 1e6);
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}
BENCHMARK(BM_LoadLargeStore)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
