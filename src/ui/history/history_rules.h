// The run history window's rules: the kept records newest first, shown for
// the FTP ID of the main window or for all of them, and the kept output of
// the run the person selects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

struct HistoryRow {
  std::string time;  // "2026-12-13 06:30:02"
  std::string ftpId;
  std::string jobs;  // "Report, Logs"
  std::string outcome;
  std::string files;  // counts as the list shows them
  std::string bytes;
  std::string reason;
  std::string output;  // the kept output's path, "" when none was kept
};

// What the main window asks the history window to show.
struct HistoryWindowRequest {
  std::vector<RunRecord> records;   // oldest first, as the run log holds them
  std::string currentFtpId;         // the main window's; "" shows every FTP ID
  std::optional<RunRecord> select;  // the run to select, as the run log holds it
  bool olderRuns = false;           // the log holds runs before the first of records
};

class HistoryRules {
 public:
  // records: oldest first, as the run log holds them. The newest run shown
  // is selected.
  HistoryRules(std::vector<RunRecord> records, std::string currentFtpId);
  // The same, with request.select selected when the log holds it.
  explicit HistoryRules(HistoryWindowRequest request);

  const std::string& CurrentFtpId() const { return currentFtpId_; }
  bool AllFtpIds() const { return all_; }
  // Shows every FTP ID's runs, or only the current one's. The selected run
  // stays selected while it is shown; else the newest is.
  void ShowAllFtpIds(bool all);

  // The runs shown, newest first.
  const std::vector<HistoryRow>& Rows() const { return rows_; }

  // The selected row; -1 when no run is shown.
  int Selected() const { return selected_; }
  // Selects a shown row (one outside the rows is ignored).
  void Select(int row);
  // Selects the newest run equal to run, showing every FTP ID when it is
  // another's. False, with nothing changed, when the log does not hold it.
  bool SelectRun(const RunRecord& run);

  // Which runs the list shows: "Runs of FTP ID "Site"", "Runs of every FTP
  // ID", and when the log holds older ones, where to find them.
  std::string ShownText() const;

  // What the window says when no run is shown ("" when some are).
  std::string NoRunsText() const;

  // What the selected row's run showed, or why it cannot be shown.
  std::string OutputOf(int row) const;

 private:
  void Fill();

  std::vector<RunRecord> records_;
  bool olderRuns_ = false;
  std::string currentFtpId_;
  bool all_;
  std::vector<HistoryRow> rows_;
  std::vector<size_t> shown_;  // each row's index in records_
  int selected_ = -1;
};

}  // namespace ostrel
