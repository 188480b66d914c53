/*
 * Describes the main window's focused control as a FocusedTarget and runs a command's action by
 * the target's kind. MainWindowFocus looks the control's name up in kMainControls for its kind and
 * help number. It then attaches the job list, or the matching combo-box binding, with a changed
 * callback into the selection model. ActOnFocused calls the one FocusActions member for that kind,
 * only when both the control and the action are present.
 */
#include "ui/main/focused_target.h"

#include <algorithm>

namespace ostrel {

namespace {

// The main window's focusable controls and their help topics; the same
// numbers the window gives its widgets, so that pop-up Help and F1 agree.
struct MainControl {
  const char* name;
  FocusKind kind;
  int helpContext;
};
// A focused control not named here keeps FocusedTarget's default kind and help context.
constexpr MainControl kMainControls[] = {
    {"RadioGroupUpDown", FocusKind::Other, 72}, {"ComboBoxFtp", FocusKind::ComboBox, 73},
    {"ListBoxJobName", FocusKind::ListBox, 74}, {"ComboBoxUserID", FocusKind::ComboBox, 75},
    {"BitBtnSetup", FocusKind::Other, 76},      {"BitBtnRun", FocusKind::Other, 78},
    {"BitBtnCancel", FocusKind::Other, 79},     {"BitBtnEditScript", FocusKind::Other, 130},
};

}  // namespace

void ActOnFocused(const FocusedTarget& t, const FocusActions& actions) {
  switch (t.kind) {
    case FocusKind::Memo:
      if (t.editor && actions.memo) actions.memo(*t.editor);
      return;
    case FocusKind::EditField:
      if (t.editor && actions.editField) actions.editField(*t.editor);
      return;
    case FocusKind::ListBox:
      if (t.list && actions.list) actions.list(*t.list);
      return;
    case FocusKind::Grid:
      if (t.grid && actions.grid) actions.grid(*t.grid);
      return;
    case FocusKind::ComboBox:
      if (t.box.box && actions.comboBox) actions.comboBox(*t.box.box);
      return;
    case FocusKind::Other:
      return;
  }
}

std::string SelectedText(const ComboBox& box) {
  const std::string text = box.Text();
  // A negative start or length counts as 0, and a start at or past the end gives "". For "abc"
  // with start 1 and length 5, substr stops at the end and gives "bc".
  const auto start = static_cast<std::size_t>(std::max(0, box.SelStart()));
  if (start >= text.size()) return "";
  return text.substr(start, static_cast<std::size_t>(std::max(0, box.SelLength())));
}

FocusedTarget MainWindowFocus(MainWindowView& view, MainSelection& selection) {
  FocusedTarget t;
  t.name = view.FocusedControl();
  for (const MainControl& c : kMainControls) {
    if (t.name != c.name) continue;
    t.kind = c.kind;
    t.helpContext = c.helpContext;
  }
  if (t.name == "ListBoxJobName") {
    t.list = &view.ListBoxJobName();
    t.isJobList = true;
    // The callbacks capture selection by reference, so the target must not be used after the
    // selection model is gone.
    t.changed = [&selection] { selection.ListBoxJobNameClick(); };
  } else if (t.kind == FocusKind::ComboBox) {
    // Any combo box other than ComboBoxFtp binds the user ID box.
    t.box = t.name == "ComboBoxFtp" ? selection.FtpBox() : selection.UserBox();
    t.changed = [&selection, box = t.box] { selection.ComboBoxChange(box); };
  }
  return t;
}

}  // namespace ostrel
