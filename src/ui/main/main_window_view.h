// The main window's controls, as the main window's rules reach them.
#pragma once

#include <string>

#include "view/controls.h"

namespace ostrel {

// What a control of the main window reports to its rules.
enum class ControlEvent {
  Change,    // the user typed into or picked in a combo box
  Pick,      // the user chose an entry from a combo box's drop-down list (after Change)
  Click,     // the user clicked a direction or the job list
  DblClick,  // double-click on a combo box's edit field or on the job list
  Exit,      // the focus left a combo box or the job list
};

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual RadioGroup& RadioGroupUpDown() = 0;
  virtual Label& LabelFtp() = 0;
  virtual ComboBox& ComboBoxFtp() = 0;
  virtual ListBox& ListBoxJobName() = 0;
  virtual ComboBox& ComboBoxUserID() = 0;
  virtual Button& BitBtnEditScript() = 0;
  virtual Button& BitBtnRun() = 0;
  virtual FormView& Form() = 0;
  virtual GroupBox& GroupBoxType() = 0;
  virtual Label& LabelJobName() = 0;
  virtual Button& BitBtnSetup() = 0;
  virtual Label& LabelUserID() = 0;
  virtual Button& BitBtnCancel() = 0;
  virtual MenuItem& FileMenuSave() = 0;
  virtual MenuItem& EditMenuUndo() = 0;
  // Any item of the File, Edit, Help or pop-up menu by its name
  // ("EditMenuCut", "PopupMenuSep2", ...); null when there is none.
  virtual MenuItem* Menu(const std::string& name) = 0;
  // The name of the control that has the focus ("BitBtnCancel", ...), or "".
  virtual std::string FocusedControl() const = 0;
  // Moves the focus to the named control.
  virtual void FocusControl(const std::string& name) = 0;
  // The busy cursor while a run is prepared and started.
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace ostrel
