// Keeps the record of each run and the folder of kept outputs in the user's
// state folder. A run goes on whether or not its record can be kept: a full
// disk must not turn a transfer that worked into a failure, so a failure
// here is returned for the caller to mention, never thrown.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

class RunJournal {
 public:
  // stateDir: the user's state folder, ending in '/'; "" keeps nothing.
  explicit RunJournal(std::string stateDir) : stateDir_(std::move(stateDir)) {}

  bool Enabled() const { return !stateDir_.empty(); }
  const std::string& StateDir() const { return stateDir_; }

  // Where the FTP program's output of a run starting now is kept; the folder
  // is made (0700) here. "" when it cannot be.
  std::string OutputPathFor(std::time_t started, long pid) const;

  // Appends record, its secrets masked, and prunes the kept outputs. Returns
  // "" or what went wrong, naming the file.
  std::string Keep(const RunRecord& record, const std::vector<std::string>& secrets) const;

  // Every record kept so far, oldest first.
  std::vector<RunRecord> Records(int* damagedLines = nullptr, std::string* error = nullptr) const;

 private:
  std::string stateDir_;
};

}  // namespace ostrel
