#include "ui/history/history_rules.h"

#include <cerrno>
#include <cstring>

#include "platform/fd_io.h"
#include "record/history_text.h"
#include "record/iso_time.h"

namespace ostrel {

namespace {

// A kept output can be large (a listing of a big folder): the window shows
// its end, where a failure's reason is.
constexpr size_t kShownBytes = 256 * 1024;

HistoryRow RowOf(const RunRecord& r) {
  HistoryRow row;
  row.time = ShownTime(r.started);
  row.ftpId = r.ftpId;
  for (const std::string& job : r.jobs) row.jobs += (row.jobs.empty() ? "" : ", ") + job;
  row.outcome = std::string(OutcomeWord(r.outcome));
  row.files = std::to_string(r.transfers.size());
  row.bytes = GroupedBytes(BytesMoved(r));
  row.reason = r.reason;
  row.output = r.output;
  return row;
}

}  // namespace

HistoryRules::HistoryRules(std::vector<RunRecord> records, std::string currentFtpId)
    : records_(std::move(records)), currentFtpId_(std::move(currentFtpId)),
      // Without an FTP ID in the main window there is nothing to narrow to.
      all_(currentFtpId_.empty()) {
  Fill();
}

void HistoryRules::ShowAllFtpIds(bool all) {
  all_ = all || currentFtpId_.empty();
  Fill();
}

void HistoryRules::Fill() {
  rows_.clear();
  for (auto r = records_.rbegin(); r != records_.rend(); ++r)
    if (all_ || r->ftpId == currentFtpId_) rows_.push_back(RowOf(*r));
}

std::string HistoryRules::OutputOf(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return "";
  const HistoryRow& r = rows_[static_cast<size_t>(row)];
  std::string text;
  if (r.output.empty()) {
    text = "No output was kept for this run (the FTP program is not ostrel-ftp, or the run did "
           "not start it).";
  } else if (int err = ReadWhole(r.output, text); err != 0) {
    text = "The output of this run is gone: " + r.output + ": " + std::strerror(err) +
           "\n(Ostrel keeps the output of the newest runs only.)";
  } else if (text.size() > kShownBytes) {
    text = "[...]\n" + text.substr(text.size() - kShownBytes);
  }
  if (!r.reason.empty()) text = r.reason + "\n\n" + text;
  return text;
}

}  // namespace ostrel
