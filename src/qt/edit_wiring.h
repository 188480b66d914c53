// Connects the main window's menus and Edit, Setup and Help commands to the
// rules' command object. Call it after the window's other hooks are set: it
// keeps them and passes on whatever is not its own (Run, View script, ...).
#pragma once

#include "qt/form_main.h"
#include "ui/main/form_main_rules.h"

namespace ostrel {

// Each menu opening and command goes through rules.Handle (errors reported,
// one write of the store) to rules.Commands(), which may still be null before
// FormCreate; then the previous hook runs instead.
void WireEditCommands(TFormMain& window, FormMainRules& rules);

}  // namespace ostrel
