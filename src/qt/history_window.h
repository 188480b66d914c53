// The run history window: the kept runs newest first (time, FTP ID, jobs,
// outcome, files, bytes), for the main window's FTP ID or all of them, and
// below the list what the selected run showed. Not modal: a person reads it
// beside the main window.
#pragma once

#include <QDialog>
#include <QPointer>

#include "ui/history/history_rules.h"
#include "view/controls.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace ostrel {

class THistoryWindow : public QDialog {
  Q_OBJECT
 public:
  explicit THistoryWindow(HistoryRules rules, QWidget* parent = nullptr);

  // Shows what rules hold in place of what was shown.
  void Reset(HistoryRules rules);
  const HistoryRules& Rules() const { return rules_; }

 private:
  void FillFilter();
  void FillList();
  void ShowOutput();

  HistoryRules rules_;
  QLabel* shown_;
  QCheckBox* all_;
  QTableWidget* list_;
  QPlainTextEdit* output_;
  bool filling_ = false;  // the list is being refilled: its selection is the rules' already
};

// The one history window of the program, made when first asked for.
class HistoryWindowHost {
 public:
  // parent: the main window, which the history window stays in front of.
  HistoryWindowHost(QWidget* parent, HelpViewer* help) : parent_(parent), help_(help) {}

  // Shows request in the window, opening it or bringing it to the front.
  void Show(const HistoryWindowRequest& request);
  // The window, once made (null before).
  THistoryWindow* Window() const { return window_.data(); }

 private:
  QWidget* parent_;
  HelpViewer* help_;
  QPointer<THistoryWindow> window_;
};

}  // namespace ostrel
