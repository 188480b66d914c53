// The Schedule dialog's rules: the selected jobs of one FTP ID, a pattern or
// a calendar expression of the person's own, the next times it would run as
// they type, the schedules there are with Remove, and Schedule, which writes
// one and shows what was done.
#pragma once

#include <string>
#include <vector>

#include "ui/schedule/schedule_control.h"
#include "ui/schedule/schedule_host.h"
#include "ui/schedule/schedule_pattern.h"
#include "ui/schedule/schedule_view.h"
#include "view/controls.h"

namespace ostrel {

// How many of the next elapses the dialog shows.
inline constexpr int kScheduleNextRuns = 3;

class ScheduleRules {
 public:
  ScheduleRules(ScheduleTarget target, ScheduleHost& host, HelpViewer* help);

  // The view the rules act through, until the dialog is gone; the Show
  // event fills it.
  void Attach(ScheduleView& view) { view_ = &view; }

  // The one entry point of the view's events. Events of a control that
  // does not take them do nothing; true when the event was acted on.
  bool Dispatch(ScheduleControl control, ScheduleEvent event);
  // F1 with the focus on a control of the given topic.
  void HelpKey(int helpContext);

  const ScheduleTarget& Target() const { return target_; }
  SchedulePattern Pattern() const { return pattern_; }
  // The calendar expression Schedule would write; "" when there is none.
  const std::string& Expression() const { return expression_; }
  // Whether Schedule may be pressed: jobs to schedule and an expression the
  // calendar check accepts.
  bool CanSchedule() const;
  // The schedules listed, in the order the list shows them.
  const std::vector<ScheduleEntry>& Listed() const { return listed_; }

 private:
  void Show();
  void PatternChosen();
  void ValueTyped();
  void ExpressionTyped();
  // Puts the pattern's expression into the calendar field, then previews.
  void FollowPattern();
  void Preview(const std::string& problem);
  void FillList(const std::string& select);
  void Enable();
  void ScheduleClicked();
  void RemoveClicked();
  // A listed schedule that already runs what Schedule would write: the same
  // jobs of the same store as the same user at the same times. Null when
  // none does.
  const ScheduleEntry* SameSchedule() const;
  // The listed schedule the list selects; null when none is.
  const ScheduleEntry* SelectedEntry() const;

  ScheduleTarget target_;
  ScheduleHost& host_;
  HelpViewer* help_;
  ScheduleView* view_ = nullptr;
  SchedulePattern pattern_ = SchedulePattern::WeekdaysAt;
  // What the person typed for each pattern, so that trying another and
  // coming back does not lose it.
  std::string values_[kSchedulePatternCount];
  std::string expression_;
  bool accepted_ = false;  // the calendar check took expression_
  std::vector<ScheduleEntry> listed_;
  std::vector<std::string> rows_;  // each listed schedule's text in the list
};

// A listed schedule as one line of the dialog's list.
std::string ScheduleRowText(const ScheduleEntry& entry);
// What the dialog says of the next runs: the times one a line, or why
// there are none.
std::string NextRunsText(const CalendarCheck& check);

}  // namespace ostrel
