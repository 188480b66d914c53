// File > Run history… and the failed run's offer to open it: the window
// shows the run log as it is now, so it is read afresh each time.
#include "ui/main/form_main_rules.h"

namespace ostrel {

void FormMainRules::OpenRunHistory(const std::optional<RunRecord>& select) {
  if (!editServices.history) return;
  HistoryWindowRequest request;
  if (journal_) {
    std::string error;
    request.records = journal_->Records(nullptr, &error);
    if (!error.empty()) {
      Message("The run history cannot be read: " + error, MsgKind::Error, mbOK, 0, "Run history");
      return;
    }
  }
  request.currentFtpId = view_.ComboBoxFtp().Text();
  request.select = select;
  editServices.history(request);
}

}  // namespace ostrel
