// Qt's keys as the classic codes the Setup rules decide on: which keys edit
// the detail lines depends on these numbers.
#include "qt/key_map.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(KeyMap, QtKeysBecomeTheClassicCodes) {
  struct Case {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // want holds key, shift, ctrl and alt in that order, as the braced values below are read.
    KeyStroke want;
  };
  // Letters and digits keep their character code. Keypad keys get codes of their own, so pad 5
  // gives 101 and pad slash gives 111, except Enter on the pad, which gives the same code as
  // Return. A shifted digit that Qt reports as its symbol (Key_Exclam) becomes the digit '1' with
  // shift set. A key with no classic code gives 0.
  const Case cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, {'A'}},
      {"shifted letter", Qt::Key_Q, Qt::ShiftModifier, {'Q', true}},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {'V', false, true}},
      {"digit", Qt::Key_5, Qt::NoModifier, {'5'}},
      {"shifted digit arrives as its symbol", Qt::Key_Exclam, Qt::ShiftModifier, {'1', true}},
      {"pad digit", Qt::Key_5, Qt::KeypadModifier, {101}},
      {"pad slash", Qt::Key_Slash, Qt::KeypadModifier, {111}},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, {vkDelete}},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {vkBack}},
      {"Enter on the pad", Qt::Key_Enter, Qt::KeypadModifier, {vkReturn}},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {vkTab, true}},
      {"arrow", Qt::Key_Left, Qt::NoModifier, {vkLeft}},
      {"punctuation above 145", Qt::Key_Equal, Qt::NoModifier, {187}},
      {"F1", Qt::Key_F1, Qt::NoModifier, {vkF1}},
      {"Alt+X", Qt::Key_X, Qt::AltModifier, {'X', false, false, true}},
      {"no classic code", Qt::Key_VolumeUp, Qt::NoModifier, {0}},
  };
  for (const Case& c : cases) {
    // The event carries no text, so the mapping is tested on the key and the modifiers alone.
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
    const KeyStroke k = ToKeyStroke(event);
    EXPECT_EQ(c.want.key, k.key) << c.name;
    EXPECT_EQ(c.want.shift, k.shift) << c.name;
    EXPECT_EQ(c.want.ctrl, k.ctrl) << c.name;
    EXPECT_EQ(c.want.alt, k.alt) << c.name;
  }
}

}  // namespace
}  // namespace ostrel
