// How the Edit commands act on the active window's focused control
// (FocusedTarget), and the main window's own description of its focused
// control.
#pragma once

#include <functional>
#include <string>

#include "ui/main/selection_model.h"
#include "ui/setup/focus_target.h"
#include "view/controls.h"

namespace ostrel {

// One command's action for each kind of focused control, given the control
// itself. The edit and clipboard commands state only what differs per kind;
// a kind without an action, or whose control is missing, does nothing.
struct FocusActions {
  std::function<void(TextEditor&)> memo;
  std::function<void(TextEditor&)> editField;
  std::function<void(ListBox&)> list;
  std::function<void(Grid&)> grid;
  std::function<void(ComboBox&)> comboBox;
};

// The one switch on the focused control's kind: runs the action for t's kind.
void ActOnFocused(const FocusedTarget& t, const FocusActions& actions);

// The text selected in a combo box's edit field.
std::string SelectedText(const ComboBox& box);

// The main window's focused control, from the name of the control that has
// the focus. Its combo boxes run the selection model's text-changed handling.
FocusedTarget MainWindowFocus(MainWindowView& view, MainSelection& selection);

}  // namespace ostrel
