/*
 * Reads the --history and --json options and prints the most recent runs of the run log, either as
 * text lines or as the lines as recorded.
 */
#include "startup/history_command.h"

#include <charconv>
#include <cstring>

#include "record/history_text.h"
#include "record/run_log.h"
#include "store/session.h"

namespace ostrel {

namespace {

constexpr std::string_view kHistory = "--history";

}  // namespace

std::optional<HistoryRequest> HistoryOption(const std::vector<std::string>& args,
                                            std::string& error) {
  error.clear();
  std::optional<HistoryRequest> request;
  bool json = false;
  // Later options win: of several --history forms the last sets the count, and --json may come
  // before or after it.
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (arg == kHistory) {
      request = HistoryRequest{};
    } else if (arg.rfind(std::string(kHistory) + "=", 0) == 0) {
      const std::string_view value = std::string_view(arg).substr(kHistory.size() + 1);
      int count = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
      // Example: "--history=5" asks for 5 runs; "--history=", "--history=0" and "--history=5x" are
      // refused, the last because from_chars stops before the x.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || count < 1) {
        error = "ostrel: " + arg + ": the number of runs must be a whole number from 1\n";
        return std::nullopt;
      }
      request = HistoryRequest{count, false};
    }
  }
  if (json && !request) {
    error = "ostrel: --json goes with --history\n";
    return std::nullopt;
  }
  if (request) request->json = json;
  return request;
}

int PrintHistory(const std::string& stateDir, const HistoryRequest& request, std::ostream& out,
                 std::ostream& err) {
  const std::string log = RunLogPath(stateDir);
  // Read from the end: a log of years of runs costs no more than a new one.
  const RunLogRead read = ReadRunLogTail(log, static_cast<size_t>(request.count));
  if (read.error != 0) {
    err << "ostrel: " << log << ": " << std::strerror(read.error) << "\n";
    return kExitRejected;
  }
  for (size_t i = 0; i < read.records.size(); ++i)
    out << (request.json ? read.lines[i] : HistoryLine(read.records[i])) << "\n";
  // A JSON request with no runs prints nothing on the output stream.
  if (read.records.empty() && !request.json) out << "No runs recorded in " << log << "\n";
  // Damaged lines are only reported; the exit status stays kExitOk.
  if (read.damagedLines > 0)
    err << "ostrel: " << log << ": " << read.damagedLines << " damaged line"
        << (read.damagedLines == 1 ? "" : "s") << " skipped\n";
  return kExitOk;
}

}  // namespace ostrel
