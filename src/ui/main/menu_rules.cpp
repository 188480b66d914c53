/*
 * Decides which Edit, pop-up, File and schedule menu items are enabled, visible and checked.
 * CapabilitySet turns the focused control and the edit state into a bit set of what that control
 * can do. PrepareEditMenus sets the Edit items from those bits and then mirrors each Edit item
 * onto its pop-up counterpart, so the Edit items must be set before the pop-up items read them.
 * PrepareFileMenu follows the Run, Setup and View script buttons, and PrepareScheduleItems follows
 * the job list's selection. Items are reached by name, and any name the view lacks is skipped.
 */
#include "ui/main/menu_rules.h"

#include <initializer_list>

#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {

// True only when every bit of bits is in set; for example, Has(set, capCut | capHasCutCopy) needs
// both bits.
bool Has(int set, int bits) { return (set & bits) == bits; }

void Set(const MenuLookup& menu, const char* name, bool enabled, bool visible) {
  if (MenuItem* item = menu(name)) {
    item->SetEnabled(enabled);
    item->SetVisible(visible);
  }
}

bool Shown(const MenuLookup& menu, const char* name) {
  const MenuItem* item = menu(name);
  return item && item->Visible();
}

// A combo box always offers cut, paste, add, change and delete. Cut and copy also need selected
// text, and change and delete need no edit in progress and trimmed text that is already a listed
// entry.
int ComboBoxSet(const BoxBinding& b, const EditState& edit) {
  int set = capCut | capPaste | capAdd | capChange | capDelete;
  if (b.box && b.box->SelLength() > 0) set |= capHasCutCopy;
  if (b.box && edit.mode == emNone) {
    const std::string text = Trim(b.box->Text());
    if (!text.empty() && b.box->IndexOf(text) >= 0) set |= capHasChange | capHasDelete;
  }
  return set;
}

int GridSet(const Grid& grid) {
  const int row = grid.Row();
  // A row whose first cell is not blank gets one fixed set. An empty or out-of-range row gets
  // another, and the last row's set differs from that.
  if (row >= 0 && row < grid.RowCount() && !Trim(grid.Cell(0, row)).empty()) return 363;
  return row == grid.RowCount() - 1 ? 106 : 362;
}

}  // namespace

int CapabilitySet(const FocusedTarget& t, const EditState& edit, bool readOnlyMode) {
  switch (t.kind) {
    case FocusKind::Memo:
    case FocusKind::EditField:
      // A memo and an edit field are treated alike and differ only by whether any text is
      // selected.
      return t.editor && !t.editor->SelectedText().empty() ? 359 : 39;
    case FocusKind::ListBox: {
      const bool selected = t.list && FirstSelected(*t.list) >= 0;
      // Read Only mode has its own sets, one with and one without a selected item.
      if (readOnlyMode) return selected ? 580 : 516;
      return selected ? 1021 : 573;
    }
    case FocusKind::Grid:
      // A null grid falls back to capHideUndo alone.
      return t.grid ? GridSet(*t.grid) : capHideUndo;
    case FocusKind::ComboBox:
      return readOnlyMode ? capHideUndo : ComboBoxSet(t.box, edit);
    case FocusKind::Other:
      break;
  }
  // FocusKind::Other, and any value the switch does not name, ends here.
  return capHideUndo;
}

void PrepareEditMenus(const MenuLookup& view, const EditMenuInputs& in) {
  const int caps = in.capabilities;
  const bool ro = in.readOnlyMode;
  // Cut needs both the cut capability and a selection and is never enabled in Read Only mode. Copy
  // takes the same enabled state but is hidden in Read Only mode.
  const bool cut = Has(caps, capCut | capHasCutCopy) && !ro;
  const bool adding = in.editMode == emAdd || in.editMode == emAddFromList;

  Set(view, "EditMenuCut", cut, true);
  Set(view, "EditMenuCopy", cut, !ro);
  Set(view, "EditMenuPaste", Has(caps, capPaste) && in.clipboardHasText, true);
  Set(view, "EditMenuSelectAll", Has(caps, capSelectAll), true);
  // Add is enabled only when no edit is in progress; it is checked while adding.
  Set(view, "EditMenuAdd", Has(caps, capAdd) && in.editMode == emNone, !ro);
  Set(view, "EditMenuChange", Has(caps, capChange | capHasChange), !ro);
  Set(view, "EditMenuDelete", Has(caps, capDelete | capHasDelete), true);
  if (MenuItem* sep = view("EditMenuSep3")) sep->SetVisible(!ro);
  if (MenuItem* add = view("EditMenuAdd")) add->SetChecked(adding);
  if (MenuItem* change = view("EditMenuChange")) change->SetChecked(in.editMode == emChange);
  // With the focus on the list box, Undo is disabled whatever its earlier state was.
  if (in.focusOnListBox)
    if (MenuItem* undo = view("EditMenuUndo")) undo->SetEnabled(false);

  // The pop-up shows what its Edit menu counterpart shows and the control
  // can do, with the Edit menu's enabled and checked states.
  struct Mirror {
    const char* popup;
    const char* edit;
    int bit;
  };
  const Mirror mirrors[] = {
      {"PopupMenuCut", "EditMenuCut", capCut},
      {"PopupMenuCopy", "EditMenuCopy", capCut},
      {"PopupMenuPaste", "EditMenuPaste", capPaste},
      {"PopupMenuAdd", "EditMenuAdd", capAdd},
      {"PopupMenuChange", "EditMenuChange", capChange},
      {"PopupMenuDelete", "EditMenuDelete", capDelete},
      {"PopupMenuSelectAll", "EditMenuSelectAll", capSelectAll},
  };
  for (const Mirror& m : mirrors) {
    MenuItem* popup = view(m.popup);
    const MenuItem* edit = view(m.edit);
    if (!popup || !edit) continue;
    // A pop-up item shows only when its Edit item is visible and the control has the item's bit;
    // Copy is checked against capCut, as Cut is.
    popup->SetVisible(edit->Visible() && Has(caps, m.bit));
    popup->SetEnabled(edit->Enabled());
    popup->SetChecked(edit->Checked());
  }
  if (MenuItem* undo = view("PopupMenuUndo")) {
    if (const MenuItem* editUndo = view("EditMenuUndo")) {
      // Pop-up Undo is hidden whenever capHideUndo is in the set.
      undo->SetVisible(editUndo->Visible() && !Has(caps, capHideUndo));
      undo->SetEnabled(editUndo->Enabled());
    }
  }
  // A separator goes with the group below it.
  auto anyShown = [&view](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (Shown(view, n)) return true;
    return false;
  };
  // Separators are always enabled. Each one shows only when some item of its group is shown,
  // reading the visibility that was set just above.
  Set(view, "PopupMenuSep1", true, anyShown({"PopupMenuCut", "PopupMenuCopy", "PopupMenuPaste"}));
  Set(view, "PopupMenuSep2", true,
      anyShown({"PopupMenuAdd", "PopupMenuChange", "PopupMenuDelete"}));
  Set(view, "PopupMenuSep3", true, anyShown({"PopupMenuSelectAll"}));
}

void PrepareEditMenus(MainWindowView& view, const EditMenuInputs& in) {
  PrepareEditMenus(
      [&view](const std::string& name) -> MenuItem* {
        // EditMenuUndo has its own accessor on the view, so its name is routed there rather than
        // through Menu.
        return name == "EditMenuUndo" ? &view.EditMenuUndo() : view.Menu(name);
      },
      in);
}

void PrepareFileMenu(MainWindowView& view, bool viewScriptOption, bool historyWindow) {
  const Button& run = view.BitBtnRun();
  const Button& setup = view.BitBtnSetup();
  const Button& viewScript = view.BitBtnEditScript();
  // Only FileMenuRun's enabled state is changed; its visibility is left as it was.
  if (MenuItem* item = view.Menu("FileMenuRun")) item->SetEnabled(run.Enabled());
  const MenuLookup menu = [&view](const std::string& name) { return view.Menu(name); };
  Set(menu, "FileMenuSetup", setup.Enabled(), setup.Visible());
  Set(menu, "FileMenuEditScript", viewScript.Enabled() && viewScriptOption, viewScript.Visible());
  // Each user's history is their own, so Read Only mode and a store without
  // jobs still show it.
  Set(menu, "FileMenuHistory", historyWindow, true);
}

void PrepareScheduleItems(MainWindowView& view, bool scheduleDialog, bool focusOnJobList) {
  const bool selected = FirstSelected(view.ListBoxJobName()) >= 0;
  const MenuLookup menu = [&view](const std::string& name) { return view.Menu(name); };
  // A Read Only store is scheduled as it is run: the schedule runs it as it
  // stands and writes nothing into it, so Read Only mode keeps the item.
  Set(menu, "FileMenuSchedule", scheduleDialog && selected, true);
  const bool offered = scheduleDialog && focusOnJobList;
  // The pop-up Schedule item is enabled by the selection alone. It is shown only when the dialog
  // is set and the focus is on the job list, and its separator shows with it.
  Set(menu, "PopupMenuSchedule", selected, offered);
  Set(menu, "PopupMenuSep5", true, offered);
}

}  // namespace ostrel
