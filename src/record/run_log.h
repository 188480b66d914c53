// The run log: one record per line, appended when a run ends. Runs started
// together on one machine append to the same file, so each record goes down
// in one write under O_APPEND: lines never interleave, and a record is there
// whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

// The run log in the user's state folder (ending in '/').
inline std::string RunLogPath(const std::string& stateDir) { return stateDir + "runs.jsonl"; }

// Appends line (one record, ending in '\n') to the run log at path, creating
// it 0600. Returns 0 or the errno of the failed call; a write that stopped
// short (a full disk) is taken back where no other run wrote after it.
int AppendRunRecord(const std::string& path, const std::string& line);

struct RunLogRead {
  std::vector<RunRecord> records;  // in the order they were written
  std::vector<std::string> lines;  // each record's line as stored, without '\n'
  int damagedLines = 0;            // lines that are not whole records
  int error = 0;                   // errno of a failed read; 0 also for a missing log
};

RunLogRead ReadRunLog(const std::string& path);

// The last count records of the log at path, read from its end: what the
// newest runs cost to find does not grow with the log. damagedLines counts
// only the lines read.
RunLogRead ReadRunLogTail(const std::string& path, size_t count);

}  // namespace ostrel
