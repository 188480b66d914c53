// Loads one store in a process of its own and prints how long the load took
// (wall and CPU seconds) and the process's peak resident memory in bytes:
// what a load costs, without what the benchmark itself holds. The peak is
// the kernel's high-water mark of this program's own memory (VmHWM), not
// the rusage figure, which also counts the parent's memory before the exec.
//   store_load_probe STORE
#include <chrono>
#include <ctime>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "store/ini_file.h"

namespace {

// The process's CPU time so far.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double PeakBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;  // in kB
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_load_probe STORE\n");
    return 2;
  }
  try {
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    ostrel::TIniFile store(argv[1]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpu = CpuSeconds() - cpuStart;
    // Reads once, so that the load cannot be taken for unused.
    if (!store.SectionExists("Scripts")) std::fprintf(stderr, "store_load_probe: no [Scripts]\n");
    std::printf("%.6f %.6f %.0f\n", took.count(), cpu, PeakBytes());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_load_probe: %s\n", e.what());
    return 1;
  }
  return 0;
}
