// The "Options" page: how the FTP program runs, the store file in use, and
// the program's options, the Read Only option among them.
#pragma once

#include <string>

namespace ostrel {

class SetupRules;

class OptionsPage {
 public:
  explicit OptionsPage(SetupRules& frame) : frame_(frame) {}

  void Load();
  // On OK: writes what was changed.
  void Save();

  // The focus entered a control of the page (the Browse buttons follow it).
  void ControlEnter(const std::string& control);
  // Leaving the page disables both Browse buttons.
  void PageExit();
  void CheckBoxClick(const std::string& checkBox);
  void BitBtnFileClick();
  void BitBtnUseIniClick();
  void EditRunJobDblClick();
  void EditUseINIDblClick();
  void EditUseINIExit(const std::string& nextFocus);
  void ComboBoxRunJobParmsChange();
  void ComboBoxRunJobParmsPick();
  void ComboBoxRunJobParmsExit();

 private:
  SetupRules& frame_;
  int browseTarget_ = 0;  // 1 the FTP executable, 2 the store file
  std::string pendingIni_;
  int deleteScriptMark_ = 0;
  int autoExitMark_ = 0;
  int readOnlyMark_ = 0;
};

}  // namespace ostrel
