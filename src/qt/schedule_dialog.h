// The Schedule dialog: the jobs it schedules, a pattern or a calendar
// expression with its next runs, the schedules there are with Remove, and
// what Schedule did. A thin view: every event goes to the dialog's rules.
#pragma once

#include <QDialog>
#include <memory>

#include "qt/qt_controls.h"
#include "qt/qt_memo.h"
#include "qt/setup_controls.h"
#include "ui/schedule/schedule_rules.h"
#include "ui/schedule/schedule_view.h"

class QLineEdit;

namespace ostrel {

class TScheduleDialog : public QDialog, public ScheduleView {
  Q_OBJECT
 public:
  TScheduleDialog(ScheduleRules& rules, QWidget* parent = nullptr);

  Label& LabelJobs() override { return *labelJobs_; }
  Label& LabelFtpId() override { return *labelFtpId_; }
  Label& LabelUserId() override { return *labelUserId_; }
  RadioGroup& RadioGroupPattern() override { return *radioGroupPattern_; }
  Label& LabelPatternValue() override { return *labelPatternValue_; }
  EditField& EditPatternValue() override { return *editPatternValue_; }
  EditField& EditCalendar() override { return *editCalendar_; }
  Label& LabelNextRuns() override { return *labelNextRuns_; }
  ListBox& ListBoxSchedules() override { return *listBoxSchedules_; }
  Button& BitBtnRemove() override { return *bitBtnRemove_; }
  Button& BitBtnSchedule() override { return *bitBtnSchedule_; }
  Memo& MemoResult() override { return *memoResult_; }
  void Close() override { reject(); }

 private:
  void Build();
  void Wire();
  void Send(QObject* sender, ScheduleEvent event);

  ScheduleRules& rules_;
  std::unique_ptr<QtLabel> labelJobs_, labelFtpId_, labelUserId_, labelPatternValue_,
      labelNextRuns_;
  std::unique_ptr<QtRadioGroup> radioGroupPattern_;
  std::unique_ptr<QtEditField> editPatternValue_, editCalendar_;
  std::unique_ptr<QtListBox> listBoxSchedules_;
  std::unique_ptr<QtButton> bitBtnRemove_, bitBtnSchedule_, closeBtn_, helpBtn_;
  std::unique_ptr<QuietMemo> memoResult_;
};

// Shows the dialog over rules, modally, until the person closes it.
void ShowScheduleDialog(ScheduleRules& rules, QWidget* parent);

}  // namespace ostrel
