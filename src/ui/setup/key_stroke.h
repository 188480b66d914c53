// A key as the Setup dialog's rules see it: the classic virtual-key code
// (letters and digits as their upper-case character, numeric pad 96 to 111,
// Backspace 8, Tab 9, Enter 13, Space 32, Delete 46, arrows 37 to 40, and
// the punctuation keys above 145) and the modifiers held. The Qt layer maps
// its keys onto these codes, so that the rules stay free of Qt.
#pragma once

namespace ostrel {

enum VirtualKey {
  vkBack = 8,
  vkTab = 9,
  vkReturn = 13,
  vkShift = 16,
  vkControl = 17,
  vkMenu = 18,
  vkEscape = 27,
  vkSpace = 32,
  vkPrior = 33,
  vkNext = 34,
  vkEnd = 35,
  vkHome = 36,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkInsert = 45,
  vkDelete = 46,
  vkF1 = 112,
};

struct KeyStroke {
  int key = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool CtrlAlone() const { return ctrl && !shift && !alt; }
};

}  // namespace ostrel
