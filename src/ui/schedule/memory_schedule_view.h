// The Schedule dialog held in memory: what the tests drive its rules through.
#pragma once

#include "ui/schedule/schedule_view.h"
#include "view/memory_controls.h"

namespace ostrel {

// Each accessor hands back its public member. A test sets a control's state, dispatches an event
// to ScheduleRules, and then reads what the rules wrote into the members.
class MemScheduleView : public ScheduleView {
 public:
  MemLabel labelJobs, labelFtpId, labelUserId, labelPatternValue, labelNextRuns;
  MemRadioGroup radioGroupPattern;
  MemEditField editPatternValue, editCalendar;
  MemListBox listBoxSchedules;
  MemButton bitBtnRemove, bitBtnSchedule;
  MemMemo memoResult;
  // Close only sets this flag and destroys nothing, so a test can check that the Close button
  // reached the view.
  bool closed = false;

  Label& LabelJobs() override { return labelJobs; }
  Label& LabelFtpId() override { return labelFtpId; }
  Label& LabelUserId() override { return labelUserId; }
  RadioGroup& RadioGroupPattern() override { return radioGroupPattern; }
  Label& LabelPatternValue() override { return labelPatternValue; }
  EditField& EditPatternValue() override { return editPatternValue; }
  EditField& EditCalendar() override { return editCalendar; }
  Label& LabelNextRuns() override { return labelNextRuns; }
  ListBox& ListBoxSchedules() override { return listBoxSchedules; }
  Button& BitBtnRemove() override { return bitBtnRemove; }
  Button& BitBtnSchedule() override { return bitBtnSchedule; }
  Memo& MemoResult() override { return memoResult; }
  void Close() override { closed = true; }
};

}  // namespace ostrel
