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
  // Leaving a number box (the run time-out, the connection retries or their
  // delay; except for Cancel): a value the box does not take is refused
  // there, the box shows the saved value again and keeps the focus.
  void EditNumberExit(const std::string& control, const std::string& nextFocus);
  // OK asks this before anything is saved: false (after saying why, with the
  // focus back in the box) when a number box holds a value it does not take,
  // and false once, silently, when leaving a box for that OK was refused.
  bool NumbersAcceptable();

  int BrowseTarget() const { return browseTarget_; }
  const std::string& PendingIni() const { return pendingIni_; }

 private:
  // The file-open dialog for target 1 (the FTP executable) or 2 (the store file).
  void Browse(int target);
  // Puts the store file in use back into its box, as not changed by the user.
  void RestoreUseIni();

  SetupRules& frame_;
  int browseTarget_ = 0;  // 1 the FTP executable, 2 the store file
  std::string pendingIni_;
  int deleteScriptMark_ = 0;
  int autoExitMark_ = 0;
  int readOnlyMark_ = 0;
  int verifySizeMark_ = 0;
  int uploadTempNameMark_ = 0;
  // A number box was left for OK with a value it refused: that OK stops there.
  bool refusedOnTheWayToOk_ = false;
};

}  // namespace ostrel
