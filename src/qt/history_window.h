// The run history window: the kept runs newest first (time, FTP ID, jobs,
// outcome, files, bytes), for the main window's FTP ID or all of them, and
// below the list what the selected run showed.
#pragma once

#include <QDialog>

#include "ui/history/history_rules.h"

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;

namespace ostrel {

class THistoryWindow : public QDialog {
  Q_OBJECT
 public:
  THistoryWindow(HistoryRules& rules, QWidget* parent = nullptr);

 private:
  void FillList();
  void ShowOutput();

  HistoryRules& rules_;
  QCheckBox* all_;
  QTableWidget* list_;
  QPlainTextEdit* output_;
};

}  // namespace ostrel
