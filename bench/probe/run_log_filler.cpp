// Writes runs to a state folder through the program's own writer, as that
// many runs would have: the run log that --history and the history window
// then read.
//   run_log_filler STATE_DIR COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "record/run_journal.h"
#include "sample_runs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: run_log_filler STATE_DIR COUNT\n");
    return 2;
  }
  std::string stateDir = argv[1];
  if (stateDir.back() != '/') stateDir += '/';
  const int count = std::atoi(argv[2]);
  const ostrel::RunJournal journal(stateDir);
  for (int i = 0; i < count; ++i) {
    const std::string fault = journal.Keep(ostrel::bench::SampleRun(i, stateDir), {"s3cret"});
    if (!fault.empty()) {
      std::fprintf(stderr, "run_log_filler: %s\n", fault.c_str());
      return 1;
    }
  }
  return 0;
}
