// A store that cannot be read or written: the person hears about it once,
// with the file and the system's reason, and can still close the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// /I= naming a FIFO would hold the start until something writes to it (a
// scheduled run then hangs until it is killed): refused before it is opened,
// as the store found on the search list is.
TEST_F(StoreFailure, AFifoNamedByIIsRefusedWithoutOpeningIt) {
  const std::string fifo = tmp.File("cwd/store.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A writer's open that does not wait succeeds only while a reader has the
  // FIFO open: should the start open it and wait there, this watcher sees
  // so, and its open and close let the start go on, so that the test fails
  // instead of hanging.
  std::atomic<bool> done{false};
  std::atomic<bool> opened{false};
  std::thread watch([&] {
    while (!done) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  Start({"/R", "/I=" + fifo, "/J=Job"}, tmp.File("state/ostrel.log"));
  done = true;
  watch.join();
  EXPECT_FALSE(opened) << "the start opened the FIFO and waited";
  EXPECT_EQ(rules->State().exitStatus, 1);
  EXPECT_EQ(echo.str(), fifo + " is not a regular file: it is not an Ostrel store.\n");
}

}  // namespace
}  // namespace ostrel::test
