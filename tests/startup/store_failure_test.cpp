// A store that cannot be read or written: the person hears about it once,
// with the file and the system's reason, and can still close the program.
#include <gtest/gtest.h>

#include "startup_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

// A disk that refuses every write, as a read-only folder or a full disk does.
class RefusingWriter : public FileWriter {
 public:
  void WriteWhole(const std::string& path, const std::string&, mode_t) override {
    ++attempts;
    throw FileIoError("File Input/Output error: " + path + ": No space left on device");
  }
  int attempts = 0;
};

using StoreFailure = StartupFixture;

TEST_F(StoreFailure, UnwritableStoreIsReportedOnceAndTheWindowStillCloses) {
  RefusingWriter refusing;
  writer = &refusing;
  Start();
  const std::string store = tmp.File("prog/ostrel.ini");
  window.form.onClose = [this] { rules->FormClose(); };

  // Each dismissal of the message activates the window again, and each
  // activation retries the write.
  for (int i = 0; i < 3; ++i) rules->FormActivate();
  rules->BitBtnCancelClick();

  EXPECT_GT(refusing.attempts, 1) << "later operations still try to save";
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Unable to write to " + store + "\rFile Input/Output error: " +
                                       store + ": No space left on device");
  EXPECT_TRUE(window.form.closed);
  EXPECT_EQ(rules->State().exitStatus, 1);
}

TEST_F(StoreFailure, UnreadableStoreNamesTheFileAndTheReason) {
  // A file that exists but fails every read, even for root (which the test
  // runner may be, and which reads a file of mode 0).
  const std::string store = "/proc/self/mem";
  Start({"/R", "/I=" + store}, tmp.File("state/ostrel.log"));
  EXPECT_EQ(rules->State().exitStatus, 1);
  EXPECT_EQ(echo.str(), "File Input/Output error: " + store + ": Input/output error\n");
}

}  // namespace
}  // namespace ostrel::test
