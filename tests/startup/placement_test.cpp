/*
 * Checks how a stored placement string is put back on a form against a screen of known size, and
 * how BuildPlacement writes it again. Each case builds a fresh MemForm and MemScreen, so nothing
 * passes between cases.
 */
#include "startup/placement.h"

#include <gtest/gtest.h>

#include "support/memory_controls.h"

namespace ostrel::test {
namespace {

// Centring gives (640-300)/2 = 170 across and (480-300)/2 = 90 down. The string's first two
// numbers land swapped in the Rect, as do the next two: "10,20,500,300,0" gives height 500, which
// is over 480.
TEST(Placement, KeepsTheWindowOnTheScreen) {
  struct Case {
    std::string text;
    bool resizable;
    Rect expected;
  } cases[] = {
      // Past the right edge of a 640 x 480 screen: centred.
      {"100,400,300,300,0", true, {170, 90, 300, 300}},
      {"10,20,300,300,0", true, {20, 10, 300, 300}},
      {"-5,20,300,300,0", true, {170, 90, 300, 300}},
      {"10,-1,300,300,0", true, {170, 90, 300, 300}},
      // Higher than the screen: top left corner.
      {"10,20,500,300,0", true, {0, 0, 300, 500}},
      // Sizes below 1 take the designed size.
      {"10,20,0,-3,0", true, {20, 10, 400, 330}},
      // A fixed-size window keeps its designed size.
      {"10,20,100,100,0", false, {20, 10, 400, 330}},
  };
  for (const auto& c : cases) {
    MemForm form;
    form.resizable = c.resizable;
    MemScreen screen(640, 480);
    // false: the stored placement is applied, unlike the ignore flag checked below.
    ApplyPlacement(form, c.text, false, screen);
    EXPECT_EQ(c.expected, form.bounds) << c.text;
    EXPECT_FALSE(form.defaultPosition) << c.text;
  }
}

TEST(Placement, NoOrDamagedStringLeavesThePositionToTheSystem) {
  // Too few or too many fields, or any field that is not a number, leave the position to the
  // system.
  for (std::string text : {"ERROR", "", "1,2,3", "1,2,3,4,x", "1,2,3,4,0,5", "a,b,c,d,e"}) {
    MemForm form;
    MemScreen screen(640, 480);
    ApplyPlacement(form, text, false, screen);
    EXPECT_TRUE(form.defaultPosition) << text;
  }
  MemForm form;
  MemScreen screen(640, 480);
  ApplyPlacement(form, "10,20,300,300,0", true, screen);
  EXPECT_TRUE(form.defaultPosition) << "ignore flag";
}

TEST(Placement, MaximisesOnlyWithAMaximizeButtonAndRoundTrips) {
  MemForm form;
  form.resizable = form.hasMaximize = true;
  MemScreen screen(1024, 768);
  // The last field 1 maximises only because hasMaximize is set; building again writes 0 once the
  // button is gone.
  ApplyPlacement(form, "122,424,440,388,1", false, screen);
  EXPECT_TRUE(form.maximized);
  EXPECT_EQ("122,424,440,388,1", BuildPlacement(form));
  form.hasMaximize = false;
  EXPECT_EQ("122,424,440,388,0", BuildPlacement(form));
}

}  // namespace
}  // namespace ostrel::test
