// The "Script Open/Close" page: the opening and closing commands shared by
// every job, and whether they may be empty.
#pragma once

namespace ostrel {

class SetupRules;

class OpenClosePage {
 public:
  explicit OpenClosePage(SetupRules& frame) : frame_(frame) {}

  void Load();
  // On OK: writes what was changed.
  void Save();
  void CheckBoxEmptyOpenCloseClick();

 private:
  SetupRules& frame_;
  int emptyOpenCloseMark_ = 0;
};

}  // namespace ostrel
