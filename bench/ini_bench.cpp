// The store layer on a store of about 1 MB, the size of a catalogue with a few
// thousand jobs: parsing, lookups, and a burst of writes saved by one flush.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_writer.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

namespace {

// Stands in for the disk writer so that saves cost no disk time, and counts each save and its
// bytes; the write benchmark checks its count to prove that one flush is one write.
class CountingWriter : public ostrel::FileWriter {
 public:
  void WriteWhole(const std::string&, const std::string& bytes, mode_t) override {
    ++writes;
    bytesWritten += bytes.size();
  }
  int writes = 0;
  size_t bytesWritten = 0;
};

// entries lists every key that add wrote, in file order with its section, so the benchmarks can
// pick real keys by index.
struct Store {
  std::string text;
  std::string path;
  std::vector<std::pair<std::string, std::string>> entries;  // section, key
};

// A Windows-made store: CR LF, escaped "=", duplicate marks, a few comments.
const Store& BigStore() {
  // Built once on first call and then shared by every benchmark, so the 1 MB text and its file are
  // made only once per process.
  static const Store store = [] {
    Store s;
    std::string& t = s.text;
    auto add = [&](const std::string& section, const std::string& key, const std::string& value) {
      t += key + "=" + value + "\r\n";
      s.entries.emplace_back(section, key);
    };
    t += "; Ostrel store\r\n\r\n[Options]\r\n";
    add("Options", "AutoExit", "0");
    add("Options", "DeleteScript", "1");
    t += "\r\n[Addr]\r\n";
    for (int i = 0; i < 200; ++i)
      add("Addr", "Site " + std::to_string(i), "ftp" + std::to_string(i) + ".example.org");
    t += "\r\n[Scripts]\r\n";
    // Each key here names the job section written below it; j % 200 ties job j to a site, so j =
    // 205 gives "Job 205|UpLoadSite 5".
    for (int j = 0; j < 3600; ++j)
      add("Scripts", "Job " + std::to_string(j) + "|UpLoadSite " + std::to_string(j % 200), "0");
    // Each job section gets 11 keys: cd, lcd, binary, six puts and two more. With the 2 Options
    // keys, 200 Addr keys and 3600 Scripts keys, that makes 43,402 entries.
    for (int j = 0; j < 3600; ++j) {
      std::string section = "Job " + std::to_string(j) + "|UpLoadSite " + std::to_string(j % 200);
      t += "\r\n[" + section + "]\r\n";
      add(section, "cd /var/www/htdocs/site" + std::to_string(j), "1");
      add(section, "lcd C:\\Data\\Upload\\" + std::to_string(j), "1");
      add(section, "binary", "1");
      for (int k = 0; k < 6; ++k) add(section, "put report-" + std::to_string(k) + ".csv", "1");
      add(section,
          "quote SITE CHMOD 644 a\xFD"
          "b",
          "1");
      add(section, "BINARY\xFE", "1");
    }
    // Falls back to /tmp when TMPDIR is unset or empty; the process ID keeps runs that happen at
    // the same time from sharing a file.
    const char* tmp = std::getenv("TMPDIR");
    s.path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-ini-bench-" +
             std::to_string(getpid()) + ".ini";
    // Binary mode writes the CR LF pairs unchanged.
    std::ofstream(s.path, std::ios::binary) << t;
    std::atexit([] { std::remove(BigStore().path.c_str()); });
    return s;
  }();
  return store;
}

void BM_ParseMemory(benchmark::State& state) {
  const Store& s = BigStore();
  state.counters["store_bytes"] = static_cast<double>(s.text.size());
  for (auto _ : state) {
    auto doc = ostrel::ini::IniDocument::Parse(s.text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_ParseMemory)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state) {
  const Store& s = BigStore();
  CountingWriter writer;
  for (auto _ : state) {
    // Each round builds a fresh TIniFile, so it reads and parses the whole file again.
    ostrel::TIniFile ini(s.path, &writer);
    benchmark::DoNotOptimize(ini);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_Lookups10k(benchmark::State& state) {
  const Store& s = BigStore();
  CountingWriter writer;
  ostrel::TIniFile ini(s.path, &writer);
  // Spread over the whole store and spelled in another letter case than
  // stored, as the program looks names up.
  std::vector<std::pair<std::string, std::string>> lookups;
  // Stepping by the prime 7919 modulo 43,402 never repeats within 10,000 steps and spreads the
  // lookups over the file: 0, 7919, …, 39595, then 47514 % 43402 = 4112.
  for (size_t n = 0, i = 0; n < 10000; ++n, i = (i + 7919) % s.entries.size()) {
    auto [section, key] = s.entries[i];
    // Upper-cases the section and lower-cases the key; only ASCII letters change.
    for (char& c : section) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    lookups.emplace_back(std::move(section), std::move(key));
  }
  for (auto _ : state) {
    size_t found = 0;
    for (const auto& [section, key] : lookups) found += ini.KeyExists(section, key);
    for (const auto& [section, key] : lookups) {
      benchmark::DoNotOptimize(ini.ReadString(section, key, "NotFound"));
    }
    // Every looked-up key was written by BigStore, so a miss means that case-blind matching
    // failed.
    if (found != lookups.size()) state.SkipWithError("a stored key was not found");
  }
  // Two calls for each pair: one KeyExists and one ReadString.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2 * lookups.size()));
}
BENCHMARK(BM_Lookups10k)->Unit(benchmark::kMicrosecond);

void BM_Writes1kThenFlush(benchmark::State& state) {
  const Store& s = BigStore();
  CountingWriter writer;
  int flushes = 0;
  for (auto _ : state) {
    // Loading stays off the clock, and before is taken after it, so only this round's flush is
    // counted.
    state.PauseTiming();
    ostrel::TIniFile ini(s.path, &writer);
    const int before = writer.writes;
    state.ResumeTiming();
    for (int n = 0; n < 1000; ++n) {
      const auto& [section, key] = s.entries[(static_cast<size_t>(n) * 7919) % s.entries.size()];
      // Even rounds overwrite an existing key; odd rounds add a new key to the section of the
      // sampled entry.
      if (n % 2 == 0) {
        ini.WriteString(section, key, "changed " + std::to_string(n));
      } else {
        ini.WriteString(section, "new key " + std::to_string(n), "1");
      }
    }
    ini.Flush();
    ++flushes;
    if (writer.writes - before != 1) state.SkipWithError("one flush must write exactly once");
  }
  // flushes is at least 1, because the loop body runs at least once before this line.
  state.counters["file_writes_per_flush"] = static_cast<double>(writer.writes) / flushes;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_Writes1kThenFlush)->Unit(benchmark::kMillisecond);

void BM_EraseHalfTheKeysOfAllSections(benchmark::State& state) {
  const Store& s = BigStore();
  CountingWriter writer;
  for (auto _ : state) {
    state.PauseTiming();
    ostrel::TIniFile ini(s.path, &writer);
    state.ResumeTiming();
    // Every other entry is erased first, so the sections for even-numbered jobs are already partly
    // empty when EraseSection removes them.
    for (size_t i = 0; i < s.entries.size(); i += 2)
      ini.EraseKey(s.entries[i].first, s.entries[i].second);
    for (int j = 0; j < 3600; j += 2)
      ini.EraseSection("Job " + std::to_string(j) + "|UpLoadSite " + std::to_string(j % 200));
    ini.Flush();
  }
}
BENCHMARK(BM_EraseHalfTheKeysOfAllSections)->Unit(benchmark::kMillisecond);

}  // namespace
