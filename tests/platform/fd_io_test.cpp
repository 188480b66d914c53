// Whole-file reads that say why they failed.
#include "platform/fd_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace ostrel {
namespace {

TEST(ReadWhole, ReadsPastOneBufferAndKeepsEveryByte) {
  test::TempDir dir;
  // Larger than one read's buffer, with NULs and CRs, so a loop that stops
  // early or a text-mode read shows.
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i % 251);
  dir.Write("f", bytes);
  std::string got = "old";
  ASSERT_EQ(ReadWhole(dir.File("f"), got), 0);
  EXPECT_EQ(got, bytes);
}

TEST(ReadWhole, ReportsTheErrnoOfTheFailureAndLeavesBytesAlone) {
  test::TempDir dir;
  dir.Write("locked", "secret");
  ASSERT_EQ(chmod(dir.File("locked").c_str(), 0), 0);
  struct Case {
    const char* what;
    std::string path;
    int err;
  };
  const Case cases[] = {
      {"missing file", dir.File("missing"), ENOENT},
      {"directory", dir.path(), EISDIR},
      {"unreadable file", dir.File("locked"), EACCES},
  };
  for (const Case& c : cases) {
    if (c.err == EACCES && geteuid() == 0) continue;  // root reads it anyway
    std::string got = "untouched";
    const int err = ReadWhole(c.path, got);
    EXPECT_EQ(err, c.err) << c.what << ": got " << std::strerror(err);
    EXPECT_EQ(got, "untouched") << c.what;
  }
}

}  // namespace
}  // namespace ostrel
