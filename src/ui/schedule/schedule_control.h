// The Schedule dialog's controls and the events its view reports, as the
// dialog's rules take them. Each control's name is the one its widget
// carries; its help topic is the one F1 shows.
#pragma once

#include <string>

namespace ostrel {

enum class ScheduleControl {
  None,  // no control of the dialog, or the dialog itself
  RadioGroupPattern,
  EditPatternValue,
  EditCalendar,
  ListBoxSchedules,
  BitBtnRemove,
  BitBtnSchedule,
  CloseBtn,
  HelpBtn,
};

enum class ScheduleEvent {
  Show,    // the dialog comes up (None)
  Change,  // text the user typed into a field
  Click,   // a button, or a pattern chosen
  Select,  // the selection of the schedules list changed
};

// The control's name ("" for None), and the control by its name (None for
// a name that is not one of the dialog's).
const char* ScheduleControlName(ScheduleControl control);
ScheduleControl ScheduleControlNamed(const std::string& name);

// The help topics of the dialog: the dialog's own, and a control's by its
// name (the dialog's own for a name without one of its own).
inline constexpr int kScheduleDialogHelp = 170;
// The main window's pop-up item that opens the dialog.
inline constexpr int kSchedulePopupHelp = 171;
int ScheduleHelpContext(const std::string& control);

}  // namespace ostrel
