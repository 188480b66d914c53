// Reading a script's lines back: a failure names the file and the system's reason.
#include "script/script_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"
#include "util/errors.h"

namespace ostrel {
namespace {

// The file uses "\r\n" and "\n" and has no final newline. The CR is dropped, the empty line stays,
// and "bye" is still read.
TEST(ReadTextLines, SplitsLinesAndDropsTrailingCarriageReturns) {
  test::TempDir dir;
  dir.Write("s", "open host\r\nget a\n\nbye");
  EXPECT_EQ(ReadTextLines(dir.File("s")),
            (std::vector<std::string>{"open host", "get a", "", "bye"}));
}

// The message is "File Input/Output error: ", the path, ": ", then strerror of errno. Opening a
// folder gives EISDIR, a missing file ENOENT.
TEST(ReadTextLines, FailureReportsErrnoText) {
  test::TempDir dir;
  const struct {
    std::string path;
    int err;
  } cases[] = {{dir.File("missing"), ENOENT}, {dir.path(), EISDIR}};
  for (const auto& c : cases) {
    try {
      ReadTextLines(c.path);
      ADD_FAILURE() << c.path << " read without error";
    } catch (const FileIoError& e) {
      EXPECT_EQ(std::string(e.what()),
                "File Input/Output error: " + c.path + ": " + std::strerror(c.err));
    }
  }
}

}  // namespace
}  // namespace ostrel
