// The "Script Detail" page: one job's direction, FTP ID, name and detail
// lines. Its combo boxes use the main window's typing-and-picking handling
// and commit step; the detail lines are written when the memo is left.
#pragma once

#include <string>

#include "ui/setup/key_stroke.h"

namespace ostrel {

class SetupRules;

class ScriptDetailPage {
 public:
  explicit ScriptDetailPage(SetupRules& frame) : frame_(frame) {}

  void Load();
  // On OK: true when a job was saved; false when nothing changed or when it
  // refused (blank FTP ID: the frame's OK-refused flag is then 2).
  bool Save();
  // Refills the detail memo for the job shown.
  void LoadDetailLines();
  // "{job name}|{dir FTP}" of the job shown, as the store still holds it.
  std::string SectionKeyShown();

  void RadioGroupSuUpDownClick();
  void ComboBoxSuFtpChange();
  void ComboBoxSuFtpPick();
  void ComboBoxSuFtpExit();
  void ComboBoxSuFtpDblClick();
  void ComboBoxJobNameChange();
  void ComboBoxJobNamePick();
  void ComboBoxJobNameDropDown();
  void ComboBoxJobNameExit();
  // A key reaches the detail memo before it edits the text.
  void MemoFtpCommandsKeyDown(const KeyStroke& key);
  void MemoFtpCommandsExit(const std::string& nextFocus);

  // The direction index last loaded or clicked (the radio group's marker).
  int& DirectionMark() { return directionMark_; }
  bool& JobBackedUp() { return jobBackedUp_; }

 private:
  SetupRules& frame_;
  int directionMark_ = 0;
  bool jobBackedUp_ = false;
};

}  // namespace ostrel
