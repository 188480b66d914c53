// The run history as `ostrel --history` prints it: one line per run, oldest
// first, so the newest run is the line nearest the prompt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

constexpr int kHistoryDefaultCount = 20;

// The last count records of all, oldest first.
std::vector<RunRecord> LastRuns(const std::vector<RunRecord>& all, int count);

// "2026-12-13 06:30:02  Site  Report, Logs  ok  2 files  1,234 bytes  3 s"
std::string HistoryLine(const RunRecord& record);

// Bytes with thousands separators, as people read them in a list.
std::string GroupedBytes(long long bytes);

// The bytes of every file the run moved.
long long BytesMoved(const RunRecord& record);

// Whole seconds from started to ended; nullopt when either does not parse.
std::optional<long> RunSeconds(const RunRecord& record);

}  // namespace ostrel
