// The FTP program's output kept per run, for the person who later asks why a
// run failed: one file per run in the kept-output folder, the newest ones
// only.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace ostrel {

constexpr int kKeptRuns = 200;

// The folder of kept outputs in the user's state folder (ending in '/').
inline std::string KeptOutputFolder(const std::string& stateDir) { return stateDir + "runs/"; }

// A name for the output of a run started at `started` by process pid: in UTC
// so that it sorts by start across clock changes, unique among runs started
// together.
std::string KeptOutputName(std::time_t started, long pid);

// Removes the oldest kept outputs of folder beyond the newest `keep`
// (by name, which sorts by start). Files of other names are left alone.
void PruneKeptOutputs(const std::string& folder, int keep = kKeptRuns);

// The last `lines` lines of the kept output at path, each secret masked as
// the record masks it, for a message that quotes why a run failed. Only the
// file's end is read, however large it is; a line longer than a message can
// show is cut. "" when the file cannot be read or holds nothing.
std::string KeptOutputTail(const std::string& path, int lines,
                           const std::vector<std::string>& secrets);

}  // namespace ostrel
