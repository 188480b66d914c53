/*
 * Builds the history window's rows from the run records, newest first, limited to the main
 * window's FTP ID unless all are shown. Fill rebuilds rows_ and shown_ together, and shown_ maps
 * each row back to its index in records_, so Fill and SelectRun can find the selected run again
 * after the filter changes. OutputOf reads a row's kept output file and shows its end, with the
 * run's reason above it.
 */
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

// Jobs are joined with ", "; files is the number of transfers, and bytes is the grouped total that
// BytesMoved gives.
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

HistoryRules::HistoryRules(HistoryWindowRequest request)
    : HistoryRules(std::move(request.records), std::move(request.currentFtpId)) {
  // Set after Fill because only ShownText and NoRunsText read it, so no refill is needed.
  olderRuns_ = request.olderRuns;
  // A run the log does not hold leaves the newest row selected.
  if (request.select) SelectRun(*request.select);
}

void HistoryRules::ShowAllFtpIds(bool all) {
  // With no current FTP ID, unticking still shows every run.
  all_ = all || currentFtpId_.empty();
  Fill();
}

void HistoryRules::Fill() {
  // Remembers the selected record's index rather than its row, because the rows shift when the
  // filter changes.
  const std::optional<size_t> was =
      selected_ >= 0 ? std::optional(shown_[static_cast<size_t>(selected_)]) : std::nullopt;
  rows_.clear();
  shown_.clear();
  selected_ = -1;
  // Walks from the last record back, so row 0 is the newest run; the test "i-- > 0" stops after
  // index 0 without wrapping.
  for (size_t i = records_.size(); i-- > 0;) {
    if (!all_ && records_[i].ftpId != currentFtpId_) continue;
    // An empty optional never equals i, so nothing is reselected when no row was selected.
    if (was == i) selected_ = static_cast<int>(rows_.size());
    rows_.push_back(RowOf(records_[i]));
    shown_.push_back(i);
  }
  // The newest run is the one a person opens the window for.
  if (selected_ < 0 && !rows_.empty()) selected_ = 0;
}

void HistoryRules::Select(int row) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) selected_ = row;
}

bool HistoryRules::SelectRun(const RunRecord& run) {
  // Searches newest first, so among equal records the latest one is chosen.
  for (size_t i = records_.size(); i-- > 0;) {
    if (!(records_[i] == run)) continue;
    // Widens to all FTP IDs only when the run is filtered out; Fill then rebuilds shown_ before
    // the row is looked up.
    if (!all_ && run.ftpId != currentFtpId_) {
      all_ = true;
      Fill();
    }
    for (size_t row = 0; row < shown_.size(); ++row)
      if (shown_[row] == i) selected_ = static_cast<int>(row);
    return true;
  }
  return false;
}

std::string HistoryRules::ShownText() const {
  std::string text = all_ ? "Runs of every FTP ID" : "Runs of FTP ID \"" + currentFtpId_ + "\"";
  if (olderRuns_)
    text += ", the newest " + GroupedBytes(static_cast<long long>(records_.size())) +
            " runs (ostrel --history=N lists older ones)";
  return text;
}

std::string HistoryRules::NoRunsText() const {
  if (!rows_.empty()) return "";
  // Reached only when the filter hides every record, which means all_ is false and the current FTP
  // ID is not empty.
  if (records_.empty()) return "No runs recorded yet.";
  // With older runs left out, the FTP ID may have some among those.
  return "No runs of FTP ID \"" + currentFtpId_ + "\" " +
         (olderRuns_ ? "among the newest " + GroupedBytes(static_cast<long long>(records_.size()))
                     : std::string("recorded yet")) +
         ". Tick \"All FTP IDs\" to see the runs of the others.";
}

std::string HistoryRules::OutputOf(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return "";
  const HistoryRow& r = rows_[static_cast<size_t>(row)];
  std::string text;
  // A TestOnly run is recognised by its outcome word, because the row holds only strings.
  if (r.output.empty() && r.outcome == std::string(OutcomeWord(RecordOutcome::Test))) {
    text = "A TestOnly run builds the script but starts no FTP program: there is no output.";
  } else if (r.output.empty()) {
    text = "No output was kept for this run (the FTP program is not ostrel-ftp, or the run did "
           "not start it).";
  } else if (int err = ReadWhole(r.output, text); err != 0) {
    text = "The output of this run is gone: " + r.output + ": " + std::strerror(err) +
           "\n(Ostrel keeps the output of the newest runs only.)";
  } else if (text.size() > kShownBytes) {
    // Keeps only the last kShownBytes; for example, a 300 KiB output shows its last 256 KiB after
    // a "[...]" line.
    text = "[...]\n" + text.substr(text.size() - kShownBytes);
  }
  // The reason goes above every message, including the messages about missing output.
  if (!r.reason.empty()) text = r.reason + "\n\n" + text;
  return text;
}

}  // namespace ostrel
