// The "Options" page: how the FTP program runs, the store file in use, and
// the program's options, the Read Only option among them.
#pragma once

#include <optional>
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
  // Leaving the run time-out box (except for Cancel): a value that is not a
  // whole number of seconds is refused there, the box shows the saved value
  // again and keeps the focus.
  void EditRunTimeOutExit(const std::string& nextFocus);
  // OK asks this before anything is saved: false (after saying why, with the
  // focus back in the box) when the box holds no whole number of seconds,
  // and false once, silently, when leaving the box for that OK was refused.
  bool TimeOutAcceptable();

  int BrowseTarget() const { return browseTarget_; }
  const std::string& PendingIni() const { return pendingIni_; }

  // Seconds as the run time-out box takes them: empty is 0 (no limit);
  // nothing when the text is not a whole number of seconds.
  static std::optional<int> TimeOutSeconds(const std::string& text);

 private:
  // The file-open dialog for target 1 (the FTP executable) or 2 (the store file).
  void Browse(int target);
  // Puts the store file in use back into its box, as not changed by the user.
  void RestoreUseIni();
  std::string TimeOutShown() const;

  SetupRules& frame_;
  int browseTarget_ = 0;  // 1 the FTP executable, 2 the store file
  std::string pendingIni_;
  int deleteScriptMark_ = 0;
  int autoExitMark_ = 0;
  int readOnlyMark_ = 0;
  // The box was left for OK with a value it refused: that OK stops there.
  bool refusedOnTheWayToOk_ = false;
};

}  // namespace ostrel
