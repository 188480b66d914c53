/*
 * Places the viewer's memo and its row of Run, Cancel and Help buttons for a window size. The size
 * is first raised to the minimum height and to span plus 20 in width. The button row is then
 * centred using HalfRoundedToEven.
 */
#include "ui/viewer/viewer_layout.h"

namespace ostrel {

int HalfRoundedToEven(int n) {
  int q = n / 2;
  int r = n % 2;
  if (r < 0) {  // C++ division truncates; make q the floor
    q -= 1;
    r += 2;
  }
  // A remainder of 1 means an exact half: 5 gives 2, 7 gives 4, and -3 (floor -2) stays -2.
  if (r == 1 && q % 2 != 0) q += 1;  // exactly half way: go to the even one
  return q;
}

ViewerLayout LayOutViewer(int width, int height, int span, const Rect& run, const Rect& cancel,
                          const Rect& help) {
  ViewerLayout l;
  l.height = height < kViewerMinHeight ? kViewerMinHeight : height;
  l.width = width < span + 20 ? span + 20 : width;
  l.memo = {0, 0, l.width - 8, l.height - 100};
  const int top = l.height - 86;
  // Half of the width beyond span plus 20: a width of 500 with a span of 300 puts Run at 90.
  const int runLeft = HalfRoundedToEven(l.width - (span + 20));
  l.run = {runLeft, top, run.width, run.height};
  l.cancel = {l.run.left + run.width + kViewerButtonGap, top, cancel.width, cancel.height};
  l.help = {l.cancel.left + cancel.width + kViewerButtonGap, top, help.width, help.height};
  return l;
}

}  // namespace ostrel
