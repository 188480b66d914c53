// The "Script Open/Close" page: the opening and closing commands shared by
// every job, and whether they may be empty.
#pragma once

#include <string>
#include <vector>

#include "view/controls.h"

namespace ostrel {

class SetupPageServices;

class OpenClosePage {
 public:
  explicit OpenClosePage(SetupPageServices& frame) : frame_(frame) {}

  void Load();
  // On OK: writes what was changed.
  void Save();
  void CheckBoxEmptyOpenCloseClick();

  // The store holds, and the loader reads, this many lines of each list.
  static constexpr int kMaxLines = 256;
  // The memo's non-empty lines without their leading blanks, at most
  // kMaxLines (cut tells whether more were there); the memo gets its lines
  // back without the blanks.
  static std::vector<std::string> StoredLines(Memo& memo, bool& cut);

 private:
  SetupPageServices& frame_;
  bool emptyOpenCloseClicked_ = false;  // OK writes the box only once clicked
};

}  // namespace ostrel
