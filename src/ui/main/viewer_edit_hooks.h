// The script viewer shares the main window's Edit and Help commands: its
// menu items are prepared and carried out by the same rules, with the
// viewer's memo as the focused control.
#pragma once

#include "ui/main/edit_commands.h"
#include "ui/viewer/view_script.h"

namespace ostrel {

// Hooks that route the viewer's Edit and Help menus to commands.
ViewerHooks ViewerEditHooks(EditCommands& commands, EditServices& services, const EditState& edit,
                            bool readOnlyMode);

}  // namespace ostrel
