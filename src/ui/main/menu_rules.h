// When the Edit, pop-up and File menus open: which items are enabled, shown
// and checked. The Edit menu's state follows from a capability set computed
// for the focused control; the pop-up menu repeats the Edit menu, showing
// only what the focused control can do.
#pragma once

#include <functional>
#include <string>

#include "ui/main/focused_target.h"
#include "ui/main/main_window_view.h"
#include "ui/main/selection_model.h"

namespace ostrel {

// What the focused control allows; the "something to ..." bits qualify the
// bits they name, and a command is offered only with both.
enum Capability : int {
  capCut = 1,
  capPaste = 2,
  capSelectAll = 4,
  capAdd = 8,
  capChange = 16,
  capDelete = 32,
  capHasCutCopy = 64,
  capHasChange = 128,
  capHasDelete = 256,
  capHideUndo = 512,  // in the pop-up menu
};

// The capability set of the focused control. Read Only mode takes the
// editing bits from the job list and the combo boxes.
int CapabilitySet(const FocusedTarget& target, const EditState& edit, bool readOnlyMode);

struct EditMenuInputs {
  int capabilities = 0;
  bool readOnlyMode = false;
  int editMode = emNone;
  bool clipboardHasText = false;
  bool focusOnListBox = false;  // Undo has nothing to undo in a list
};

// Sets the Edit menu's items from the inputs and mirrors them in the pop-up
// menu. Undo keeps the state that typing and the commands gave it, except on
// a list box. Menu items the view lacks are skipped.
void PrepareEditMenus(MainWindowView& view, const EditMenuInputs& in);
// The same for any window's Edit menu, its items found by the main window's
// names ("EditMenuCut", ...); names the window lacks give null.
using MenuLookup = std::function<MenuItem*(const std::string& name)>;
void PrepareEditMenus(const MenuLookup& menu, const EditMenuInputs& in);

// Run and Setup follow their buttons; View script needs its button enabled
// and the View script option on. Run history needs a history window to
// open (historyWindow).
void PrepareFileMenu(MainWindowView& view, bool viewScriptOption, bool historyWindow);

// Schedule… in the File menu and in the pop-up menu of the job list: it
// schedules the selected jobs, so it is enabled only with one selected and
// a Schedule dialog to open (scheduleDialog); the pop-up shows it only on
// the job list (focusOnJobList).
void PrepareScheduleItems(MainWindowView& view, bool scheduleDialog, bool focusOnJobList);

}  // namespace ostrel
