// The Setup dialog's focused control as the main window's Edit commands see
// it: its kind, help topic and the dialog's own handling that a command
// triggers as if the user had typed.
#pragma once

#include "ui/setup/focus_target.h"

namespace ostrel {

class SetupRules;

FocusedTarget SetupFocus(SetupRules& rules);

}  // namespace ostrel
