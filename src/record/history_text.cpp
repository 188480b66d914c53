/*
 * Builds the text of `--history`. LastRuns picks the newest records and keeps their stored order.
 * HistoryLine joins the shown start, FTP ID, jobs, outcome word, file count, grouped byte total
 * and, when both times parse, the duration.
 */
#include "record/history_text.h"

#include <algorithm>

#include "record/iso_time.h"

namespace ostrel {

std::vector<RunRecord> LastRuns(const std::vector<RunRecord>& all, int count) {
  const size_t keep = static_cast<size_t>(std::max(count, 0));
  // With 25 records and count 20, from is 5. A negative count keeps nothing; a count beyond the
  // size keeps every record.
  const size_t from = all.size() > keep ? all.size() - keep : 0;
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

std::string GroupedBytes(long long bytes) {
  std::string digits = std::to_string(bytes < 0 ? -bytes : bytes);
  // Commas go in from the right: for 1234567 the seven digits take one at 4 and then at 1, giving
  // 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return bytes < 0 ? "-" + digits : digits;
}

long long BytesMoved(const RunRecord& r) {
  long long bytes = 0;
  for (const TransferRecord& t : r.transfers) bytes += t.bytes;
  return bytes;
}

std::optional<long> RunSeconds(const RunRecord& r) {
  const auto started = ParseIsoTime(r.started);
  const auto ended = ParseIsoTime(r.ended);
  if (!started || !ended) return std::nullopt;
  return static_cast<long>(*ended - *started);
}

std::string HistoryLine(const RunRecord& r) {
  // The start as the person's clock showed it.
  const std::string when = ShownTime(r.started);
  std::string jobs;
  // Jobs are joined with ", "; a run without jobs shows "-" instead.
  for (const std::string& job : r.jobs) jobs += (jobs.empty() ? "" : ", ") + job;
  const long long bytes = BytesMoved(r);
  const size_t files = r.transfers.size();
  std::string line = when + "  " + r.ftpId + "  " + (jobs.empty() ? "-" : jobs) + "  " +
                     std::string(OutcomeWord(r.outcome)) + "  " + std::to_string(files) +
                     (files == 1 ? " file  " : " files  ") + GroupedBytes(bytes) + " bytes";
  // A run whose start or end does not parse shows no duration rather than a wrong one.
  if (auto seconds = RunSeconds(r)) line += "  " + std::to_string(*seconds) + " s";
  return line;
}

}  // namespace ostrel
