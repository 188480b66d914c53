/*
 * Converts a Qt key press into a KeyStroke: the Shift, Ctrl and Alt flags plus a classic key code.
 * The code is chosen by checks in a fixed order: the numeric pad, letters and digits, the table,
 * F-keys, shifted digit symbols, and otherwise 0. The order matters because some Qt keys appear in
 * more than one group, so the first match decides the code.
 */
#include "qt/key_map.h"

namespace ostrel {
namespace {

struct KeyCode {
  int qt;
  int vk;
};

// Keys whose classic code is not their character. Letters and digits are
// their upper-case character and are handled below.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, vkBack},  {Qt::Key_Tab, vkTab},       {Qt::Key_Backtab, vkTab},
    {Qt::Key_Return, vkReturn},   {Qt::Key_Enter, vkReturn},  {Qt::Key_Shift, vkShift},
    {Qt::Key_Control, vkControl}, {Qt::Key_Alt, vkMenu},      {Qt::Key_Escape, vkEscape},
    {Qt::Key_Space, vkSpace},     {Qt::Key_PageUp, vkPrior},  {Qt::Key_PageDown, vkNext},
    {Qt::Key_End, vkEnd},         {Qt::Key_Home, vkHome},     {Qt::Key_Left, vkLeft},
    {Qt::Key_Up, vkUp},           {Qt::Key_Right, vkRight},   {Qt::Key_Down, vkDown},
    {Qt::Key_Insert, vkInsert},   {Qt::Key_Delete, vkDelete}, {Qt::Key_F1, vkF1},
    {Qt::Key_Semicolon, 186},     {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},          {Qt::Key_Comma, 188},       {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},         {Qt::Key_Underscore, 189},  {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},       {Qt::Key_Slash, 191},       {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},     {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},     {Qt::Key_Backslash, 220},   {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},  {Qt::Key_BraceRight, 221},  {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The numeric pad has codes of its own: digits 96 to 105, then * + (separator)
// - . / from 106 to 111.
int KeypadCode(int key) {
  // With the keypad modifier, Qt::Key_7 gives 96 + 7 = 103.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;
  }
}

// Shifted digits arrive as their symbols; the classic code is the digit key's.
int ShiftedDigit(int key) {
  constexpr int kSymbols[] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                              Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                              Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                              Qt::Key_ParenLeft};
  // The index of the symbol is the digit. '!' sits at index 1, so it returns '1'. ')' at index 0
  // returns '0'.
  for (int d = 0; d < 10; ++d)
    if (kSymbols[d] == key) return '0' + d;
  return 0;
}

}  // namespace

KeyStroke ToKeyStroke(const QKeyEvent& event) {
  KeyStroke k;
  const Qt::KeyboardModifiers m = event.modifiers();
  // Qt reports Shift+Tab as Backtab, so that key counts as shifted even if the Shift flag is
  // missing.
  k.shift = (m & Qt::ShiftModifier) != 0 || event.key() == Qt::Key_Backtab;
  k.ctrl = (m & Qt::ControlModifier) != 0;
  k.alt = (m & Qt::AltModifier) != 0;
  const int key = event.key();
  // The pad is checked first, so pad '+' gives 107, not the table's 187, and pad digits do not
  // take the main digit codes.
  if (m & Qt::KeypadModifier) {
    if (const int pad = KeypadCode(key)) {
      k.key = pad;
      return k;
    }
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    k.key = key;  // Qt's codes for these are their upper-case ASCII characters
    return k;
  }
  for (const KeyCode& c : kKeys)
    if (c.qt == key) {
      k.key = c.vk;
      return k;
    }
  // The F-key codes are computed as consecutive values, so F5 gives vkF1 + 4. F1 has already
  // matched the table with the same value.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    k.key = vkF1 + (key - Qt::Key_F1);
    return k;
  }
  // Without the keypad modifier, '*' falls through to here and gives '8'. Any key not matched so
  // far gives 0.
  k.key = ShiftedDigit(key);
  return k;
}

}  // namespace ostrel
