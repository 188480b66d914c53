// The main window held in memory: what an unattended run without a display
// works through, and what the tests drive the main window's rules through.
#pragma once

#include <map>
#include <string>

#include "ui/main/main_window_view.h"
#include "view/memory_controls.h"

namespace ostrel {

// The main window's controls laid out roughly as the real one.
class MemMainWindow : public MainWindowView {
 public:
  // The controls are public fields so that tests can set and read them directly.
  MemForm form;
  MemGroupBox groupBoxType;
  MemRadioGroup radioGroupUpDown;
  MemLabel labelFtp, labelJobName, labelUserID;
  MemComboBox comboBoxFtp, comboBoxUserID;
  MemListBox listBoxJobName;
  MemButton bitBtnSetup, bitBtnEditScript, bitBtnRun, bitBtnCancel;
  MemMenuItem fileMenuSave, editMenuUndo;
  std::string focused;

  MemMainWindow() {
    // Only these three controls get bounds, roughly following the real window's layout; every
    // other control keeps its default bounds.
    groupBoxType.bounds = {8, 8, 384, 250};
    listBoxJobName.bounds = {8, 100, 280, 140};
    bitBtnEditScript.bounds = {8, 266, 90, 28};
    // Looking up each name in menus default-constructs its item, so Menu finds every listed item
    // and separator.
    for (const char* name :
         {"FileMenuSetup",  "FileMenuRun",        "FileMenuEditScript", "FileMenuSep1",
          "FileMenuExit",   "EditMenuSep1",       "EditMenuCut",        "EditMenuCopy",
          "EditMenuPaste",  "EditMenuSep2",       "EditMenuAdd",        "EditMenuChange",
          "EditMenuDelete", "EditMenuSep3",       "EditMenuSelectAll",  "HelpMenuContents",
          "HelpMenuIndex",  "HelpMenuSep1",       "HelpMenuAbout",      "PopupMenuUndo",
          "PopupMenuSep1",  "PopupMenuCut",       "PopupMenuCopy",      "PopupMenuPaste",
          "PopupMenuSep2",  "PopupMenuAdd",       "PopupMenuChange",    "PopupMenuDelete",
          "PopupMenuSep3",  "PopupMenuSelectAll", "PopupMenuSep4",      "PopupMenuHelp"})
      menus[name];
    // FileMenuHistory and the schedule items are entered the same way, after the main list.
    menus["FileMenuHistory"];
    for (const char* name : {"FileMenuSchedule", "PopupMenuSep5", "PopupMenuSchedule"}) menus[name];
  }
  FormView& Form() override { return form; }
  GroupBox& GroupBoxType() override { return groupBoxType; }
  RadioGroup& RadioGroupUpDown() override { return radioGroupUpDown; }
  Label& LabelFtp() override { return labelFtp; }
  ComboBox& ComboBoxFtp() override { return comboBoxFtp; }
  Label& LabelJobName() override { return labelJobName; }
  ListBox& ListBoxJobName() override { return listBoxJobName; }
  Button& BitBtnSetup() override { return bitBtnSetup; }
  Label& LabelUserID() override { return labelUserID; }
  ComboBox& ComboBoxUserID() override { return comboBoxUserID; }
  Button& BitBtnEditScript() override { return bitBtnEditScript; }
  Button& BitBtnRun() override { return bitBtnRun; }
  Button& BitBtnCancel() override { return bitBtnCancel; }
  MenuItem& FileMenuSave() override { return fileMenuSave; }
  MenuItem& EditMenuUndo() override { return editMenuUndo; }
  // Every other menu item and separator of the real window, by name.
  std::map<std::string, MemMenuItem> menus;
  MenuItem* Menu(const std::string& name) override {
    // FileMenuSave and EditMenuUndo live in their own fields, not in menus, so Menu maps those two
    // names to the fields.
    if (name == "FileMenuSave") return &fileMenuSave;
    if (name == "EditMenuUndo") return &editMenuUndo;
    auto it = menus.find(name);
    // Any name that the constructor did not enter returns null, as the interface allows.
    return it == menus.end() ? nullptr : &it->second;
  }
  std::string FocusedControl() const override { return focused; }
  // The focus is recorded only as a name; no control checks or changes it.
  void FocusControl(const std::string& name) override { focused = name; }
  // Keeps the last SetBusy value in busy so that tests can read the busy cursor state.
  void SetBusy(bool b) override { busy = b; }
  bool busy = false;
};

}  // namespace ostrel
