// The Schedule dialog's controls, as its rules reach them.
#pragma once

#include "view/controls.h"

namespace ostrel {

// Each accessor hands out one of the dialog's controls by reference, so the dialog's rules work
// against this interface instead of a concrete form; Close asks the view to close the dialog.
class ScheduleView {
 public:
  virtual ~ScheduleView() = default;
  virtual Label& LabelJobs() = 0;
  virtual Label& LabelFtpId() = 0;
  virtual Label& LabelUserId() = 0;
  virtual RadioGroup& RadioGroupPattern() = 0;
  virtual Label& LabelPatternValue() = 0;
  virtual EditField& EditPatternValue() = 0;
  virtual EditField& EditCalendar() = 0;
  virtual Label& LabelNextRuns() = 0;
  virtual ListBox& ListBoxSchedules() = 0;
  virtual Button& BitBtnRemove() = 0;
  virtual Button& BitBtnSchedule() = 0;
  virtual Memo& MemoResult() = 0;
  virtual void Close() = 0;
};

}  // namespace ostrel
