/*
 * Turns a form's bounds into a comma-separated placement string and back, and applies a parsed
 * placement to a form so that the window stays on the screen. BuildPlacement and ParsePlacement
 * share the field order: top, left, height, width, maximized flag.
 */
#include "startup/placement.h"

#include <charconv>
#include <vector>

namespace ostrel {

namespace {

bool ParseInt(const std::string& field, int& value) {
  if (field.empty()) return false;
  const char* first = field.data();
  const char* last = first + field.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

}  // namespace

std::string BuildPlacement(const FormView& form) {
  Rect b = form.Bounds();
  bool maximized = form.Maximized() && form.HasMaximizeButton();
  return std::to_string(b.top) + "," + std::to_string(b.left) + "," + std::to_string(b.height) +
         "," + std::to_string(b.width) + "," + (maximized ? "1" : "0");
}

std::optional<Placement> ParsePlacement(const std::string& text) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (true) {
    auto comma = text.find(',', start);
    // Taking substr(start, npos - start) yields the rest of the text. So "a,b" gives two fields,
    // and an empty text gives one empty field, which ParseInt then rejects.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 5) return std::nullopt;
  Placement p;
  int maximized = 0;
  if (!ParseInt(fields[0], p.top) || !ParseInt(fields[1], p.left) ||
      !ParseInt(fields[2], p.height) || !ParseInt(fields[3], p.width) ||
      !ParseInt(fields[4], maximized))
    return std::nullopt;
  // Any last field other than 1, such as 2, reads as not maximized rather than as damage.
  p.maximized = maximized == 1;
  return p;
}

void ApplyPlacement(FormView& form, const std::string& text, bool ignore, const Screen& screen) {
  std::optional<Placement> saved = ignore ? std::nullopt : ParsePlacement(text);
  if (!saved) {
    form.SetDefaultPosition();
    return;
  }
  Rect designed = form.DesignedBounds();
  Rect r{saved->left, saved->top, designed.width, designed.height};
  if (form.Resizable()) {
    r.height = saved->height < 1 ? designed.height : saved->height;
    r.width = saved->width < 1 ? designed.width : saved->width;
  }
  const int sh = screen.Height();
  const int sw = screen.Width();
  // A window that fits the screen but sticks out is centred. On a 1920x1080 screen, an 800x600
  // window saved at left 1500 goes to left 560, top 240. A window larger than the screen is put at
  // the top left corner.
  if (sh >= r.height && sw >= r.width) {
    if (r.left + r.width > sw || r.top + r.height > sh || r.top < 0 || r.left < 0) {
      r.top = (sh - r.height) / 2;
      r.left = (sw - r.width) / 2;
    }
  } else {
    r.top = 0;
    r.left = 0;
  }
  form.SetBounds(r);
  if (form.HasMaximizeButton() && saved->maximized) form.SetMaximized(true);
}

}  // namespace ostrel
