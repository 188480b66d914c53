// The Qt tests need a QApplication; without a display they run offscreen
// (test discovery runs this binary at build time, outside CTest's environment),
// and find the help pages in the sources unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* help = std::getenv("OSTREL_HELP_DIR");
  if (!help || !*help) setenv("OSTREL_HELP_DIR", OSTREL_SOURCE_HELP_DIR, 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
