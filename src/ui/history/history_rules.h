// The run history window's rules: the kept records newest first, shown for
// the FTP ID of the main window or for all of them, and the kept output of
// the run the person selects.
#pragma once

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

class HistoryRules {
 public:
  // records: oldest first, as the run log holds them.
  HistoryRules(std::vector<RunRecord> records, std::string currentFtpId);

  const std::string& CurrentFtpId() const { return currentFtpId_; }
  bool AllFtpIds() const { return all_; }
  // Shows every FTP ID's runs, or only the current one's.
  void ShowAllFtpIds(bool all);

  // The runs shown, newest first.
  const std::vector<HistoryRow>& Rows() const { return rows_; }

  // What the selected row's run showed, or why it cannot be shown.
  std::string OutputOf(int row) const;

 private:
  void Fill();

  std::vector<RunRecord> records_;
  std::string currentFtpId_;
  bool all_;
  std::vector<HistoryRow> rows_;
};

}  // namespace ostrel
