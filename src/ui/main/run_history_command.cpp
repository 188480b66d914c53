// File > Run history… and the failed run's offer to open it: the window
// shows the run log as it is now, so it is read afresh each time, from its
// end.
#include <cstring>

#include "record/run_log.h"
#include "ui/main/form_main_rules.h"

namespace ostrel {

namespace {

// A list of years of runs takes seconds to fill and nobody reads it: the
// window shows the newest ones, and --history=N prints any number.
constexpr size_t kHistoryWindowRuns = 1000;

}  // namespace

void FormMainRules::OpenRunHistory(const std::optional<RunRecord>& select) {
  if (!editServices_.history) return;
  HistoryWindowRequest request;
  if (journal_ && journal_->Enabled()) {
    // One more than shown tells whether there are older runs.
    const std::string log = RunLogPath(journal_->StateDir());
    RunLogRead read = ReadRunLogTail(log, kHistoryWindowRuns + 1);
    if (read.error != 0) {
      Message("The run history cannot be read: " + log + ": " + std::strerror(read.error),
              MsgKind::Error, mbOK, 0, "Run history");
      return;
    }
    request.olderRuns = read.records.size() > kHistoryWindowRuns;
    if (request.olderRuns) read.records.erase(read.records.begin());
    request.records = std::move(read.records);
  }
  request.currentFtpId = view_.ComboBoxFtp().Text();
  request.select = select;
  editServices_.history(request);
}

}  // namespace ostrel
