// The control that has the focus in the active window, as the Edit commands
// see it. The Edit and pop-up menus act on whatever control has the focus in
// whichever window is active (the main window, the Setup dialog, the script
// viewer), so each window describes its focused control the same way: its
// kind, the control itself, and the window's own handling that a command
// must trigger as if the user had typed. The dialogs describe theirs here,
// below the main window whose commands act on it.
#pragma once

#include <functional>
#include <string>

#include "ui/setup/combo_commit.h"
#include "view/controls.h"

namespace ostrel {

enum class FocusKind { Memo, EditField, ListBox, Grid, ComboBox, Other };

// Keys that a memo may handle itself before the platform's own edit runs.
enum class EditKey { Cut, Paste, Delete };

struct FocusedTarget {
  FocusKind kind = FocusKind::Other;
  std::string name;     // the control's name ("ListBoxJobName"), or "" for none
  int helpContext = 0;  // its help topic; 0 has none

  TextEditor* editor = nullptr;  // Memo, EditField
  ListBox* list = nullptr;       // ListBox
  bool isJobList = false;        // the main window's job list: deletes reach the job index
  Grid* grid = nullptr;          // Grid
  ChangeMark* marker = nullptr;  // Grid: its changed marker
  BoxBinding box;                // ComboBox: what the commit step needs

  // The window's handling of a change the user makes, run after a command
  // made one for the user. ComboBox: its text-changed handling. ListBox: its
  // click handling (the selection changed). Grid: the check of a cell's new
  // text.
  std::function<void()> changed;
  // Memo: the window's own handling of a key, run before the platform's edit.
  std::function<void(EditKey)> ownKey;
  // ComboBox: what follows the commit of an added entry (the Setup dialog's
  // FTP ID box commits its job box in turn).
  std::function<void()> afterAddCommit;

  bool IsTextEditor() const { return kind == FocusKind::Memo || kind == FocusKind::EditField; }
};

}  // namespace ostrel
