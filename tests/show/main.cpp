// Not checks: each "test" here puts one real window on the screen for a
// screenshot and asserts nothing, so this program is built with the tests
// but never registered with CTest. It uses the display it is given.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
