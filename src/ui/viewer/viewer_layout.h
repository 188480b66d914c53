// Where the script viewer's memo and button row go for a given window size.
// The window never gets smaller than 150 high or narrower than the button
// row plus 20, and the three buttons stay centred as a group under the memo.
#pragma once

#include "view/controls.h"

namespace ostrel {

struct ViewerLayout {
  int width = 0;  // the window's outer size after the minimum is enforced
  int height = 0;
  Rect memo;
  Rect run, cancel, help;
};

constexpr int kViewerMinHeight = 150;
constexpr int kViewerButtonGap = 12;

// n / 2 rounded to the nearest integer, a half going to the even neighbour.
int HalfRoundedToEven(int n);

// The layout for an outer size of width x height. span: the distance from the
// Run button's left edge to the Help button's right edge. The buttons keep
// their own width and height from run, cancel and help.
ViewerLayout LayOutViewer(int width, int height, int span, const Rect& run, const Rect& cancel,
                          const Rect& help);

}  // namespace ostrel
