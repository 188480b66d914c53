// Not checks: each "test" here puts one real window on the screen for a
// screenshot and asserts nothing, so this program is built with the tests
// but never registered with CTest. It uses the display it is given, and the
// help pages in the sources unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* help = std::getenv("OSTREL_HELP_DIR");
  if (!help || !*help) setenv("OSTREL_HELP_DIR", OSTREL_SOURCE_HELP_DIR, 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
