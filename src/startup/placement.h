// Placement strings: a window's position and size saved as
// "{top},{left},{height},{width},{maximized}"; empty when none is saved.
#pragma once

#include <optional>
#include <string>

#include "view/controls.h"

namespace ostrel {

struct Placement {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  bool maximized = false;
};

// The form's current placement as a string.
std::string BuildPlacement(const FormView& form);

// The five fields, or nothing when the text is not five decimal integers
// (treated as no placement saved).
std::optional<Placement> ParsePlacement(const std::string& text);

// Places the form from a placement string, keeping it on the screen. With
// no placement, a damaged string or the ignore flag the window system chooses.
void ApplyPlacement(FormView& form, const std::string& text, bool ignore, const Screen& screen);

}  // namespace ostrel
