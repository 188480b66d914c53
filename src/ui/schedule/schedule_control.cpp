#include "ui/schedule/schedule_control.h"

namespace ostrel {

namespace {

struct Entry {
  ScheduleControl control;
  const char* name;
  int help;
};

// One table: the name the widget carries and the topic F1 opens on it.
constexpr Entry kControls[] = {
    {ScheduleControl::RadioGroupPattern, "RadioGroupPattern", 172},
    {ScheduleControl::EditPatternValue, "EditPatternValue", 172},
    {ScheduleControl::EditCalendar, "EditCalendar", 173},
    {ScheduleControl::ListBoxSchedules, "ListBoxSchedules", 175},
    {ScheduleControl::BitBtnRemove, "BitBtnRemove", 176},
    {ScheduleControl::BitBtnSchedule, "BitBtnSchedule", 177},
    {ScheduleControl::CloseBtn, "CloseBtn", kScheduleDialogHelp},
    {ScheduleControl::HelpBtn, "HelpBtn", kScheduleDialogHelp},
};

}  // namespace

const char* ScheduleControlName(ScheduleControl control) {
  for (const Entry& e : kControls)
    if (e.control == control) return e.name;
  return "";
}

ScheduleControl ScheduleControlNamed(const std::string& name) {
  for (const Entry& e : kControls)
    if (name == e.name) return e.control;
  return ScheduleControl::None;
}

int ScheduleHelpContext(const std::string& control) {
  // The next runs and the result are read, not used: their topics are
  // the ones of what they show.
  if (control == "LabelNextRuns") return 174;
  if (control == "MemoResult") return 178;
  for (const Entry& e : kControls)
    if (control == e.name) return e.help;
  return kScheduleDialogHelp;
}

}  // namespace ostrel
