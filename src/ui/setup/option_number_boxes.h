// The Options page's boxes that take a whole number (the run time-out, the
// connection retries and their delay): what each accepts, what it says when
// it refuses a value, and how it shows and keeps the stored value. A value
// that does not fit is refused where it is typed rather than passed on to a
// run that would have to guess.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/ini_file.h"
#include "ui/setup/setup_view.h"

namespace ostrel {

struct OptionNumberBox {
  const char* control;  // the box's control name
  const char* key;      // its [Options] key
  // The box's text as a number; empty is the default; nothing when refused.
  std::optional<int> (*parse)(std::string_view text);
  const char* refused;  // the message for a refused value
  const char* title;    // that message's title
  EditField& (SetupView::*box)();
  bool zeroShownEmpty;  // 0 is shown as an empty box (no run time-out)
};

// The boxes in tab order.
extern const OptionNumberBox kOptionNumberBoxes[3];

// The box named control; nullptr for any other control.
const OptionNumberBox* FindOptionNumberBox(const std::string& control);

// What the box shows for the stored value: the number, or a stored value it
// would refuse as it is, so that it can be put right.
std::string ShownNumber(const OptionNumberBox& box, const TIniFile& store);

// Keeps value under the box's key; the default is kept as no key at all.
void SaveNumber(const OptionNumberBox& box, int value, TIniFile& store);

}  // namespace ostrel
