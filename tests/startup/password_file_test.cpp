// --password-file: the first line of a file only its owner may read.
#include "startup/password_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

// Each case writes the bytes, sets the mode and checks the password or the refusal; for accepted
// cases says is empty, which find always matches, so only refusals are checked for their text.
TEST(PasswordFileTest, FirstLineOfAPrivateFile) {
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
    std::optional<std::string> password;
    const char* says;  // part of the error, when refused
  };
  // Modes 0640, 0604 and 0620 are refused because a group or other permission bit is set; 0600 and
  // 0400 pass. The 4096-byte cases sit on the limit, and 4097 bytes passes it.
  const Case cases[] = {
      {"one line", "se cret\n", 0600, "se cret", ""},
      {"no line end", "se cret", 0400, "se cret", ""},
      {"written on Windows", "se cret\r\nsecond\r\n", 0600, "se cret", ""},
      {"more lines: only the first counts", "pw\nnot this\n", 0600, "pw", ""},
      {"blanks belong to the password", " pw \n", 0600, " pw ", ""},
      {"group may read it", "pw\n", 0640, std::nullopt, "permissions 0640"},
      {"others may read it", "pw\n", 0604, std::nullopt, "chmod 600"},
      {"group may write it", "pw\n", 0620, std::nullopt, "too open"},
      {"empty", "", 0600, std::nullopt, "no password on its first line"},
      {"empty first line", "\npw\n", 0600, std::nullopt, "no password on its first line"},
      {"4096 bytes", std::string(4096, 'p') + "\n", 0600, std::string(4096, 'p'), ""},
      {"4096 bytes and CR LF", std::string(4096, 'p') + "\r\n", 0600, std::string(4096, 'p'), ""},
      {"longer than 4096 bytes", std::string(4097, 'p') + "\nx\n", 0600, std::nullopt,
       "longer than 4096 bytes"},
      {"a CR inside the line", "pw\r!touch x\n", 0600, std::nullopt, "line break"},
  };
  // A fresh directory for each case, so no file or mode carries over.
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("pw", c.bytes);
    // The mode is set explicitly so the case does not depend on how Write creates the file.
    ASSERT_EQ(chmod(dir.File("pw").c_str(), c.mode), 0);
    std::string error;
    EXPECT_EQ(ReadPasswordFile(dir.File("pw"), error), c.password) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // A refusal must name the file's path.
    if (!c.password) {
      EXPECT_NE(error.find(dir.File("pw")), std::string::npos) << c.name;
    }
  }
}

// A missing file, a directory and an empty name each give no password and their own message.
TEST(PasswordFileTest, FilesThatCannotServe) {
  TempDir dir;
  std::string error;
  EXPECT_EQ(ReadPasswordFile(dir.File("missing"), error), std::nullopt);
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_EQ(ReadPasswordFile(dir.path(), error), std::nullopt);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(ReadPasswordFile("", error), std::nullopt);
  EXPECT_NE(error.find("needs a file name"), std::string::npos) << error;
}

// A file of gigabytes (here a sparse one, with no line end) is refused after
// its first few kilobytes, at no cost in memory.
TEST(PasswordFileTest, OnlyTheFirstLineIsReadHoweverLargeTheFile) {
  TempDir dir;
  dir.Write("huge", "");
  ASSERT_EQ(chmod(dir.File("huge").c_str(), 0600), 0);
  // 3LL << 30 is 3 GiB; truncate extends the empty file with a hole, so no data is written.
  ASSERT_EQ(truncate(dir.File("huge").c_str(), 3LL << 30), 0);
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  std::string error;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadPasswordFile(dir.File("huge"), error), std::nullopt);
  // Under a second and under 64 MiB more peak memory (ru_maxrss counts kilobytes on Linux) show
  // the reader stops near 4096 bytes instead of loading the file.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_NE(error.find("longer than 4096 bytes"), std::string::npos) << error;
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";

  // A first line followed by gigabytes is read no further than its end.
  dir.Write("long", "pw\n");
  // Write replaces the content with "pw\n", and truncate pads it with zero bytes past the line
  // end, which must never be read.
  ASSERT_EQ(chmod(dir.File("long").c_str(), 0600), 0);
  ASSERT_EQ(truncate(dir.File("long").c_str(), 3LL << 30), 0);
  EXPECT_EQ(ReadPasswordFile(dir.File("long"), error), "pw");
}

// Another user could put a password of their choosing in their own file (or
// swap it at any time): the file must be the user's who runs Ostrel.
TEST(PasswordFileTest, AFileOfAnotherUserIsRefused) {
  // chown to any user but the running one needs root, so the test is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir dir;
  dir.Write("pw", "pw\n");
  ASSERT_EQ(chmod(dir.File("pw").c_str(), 0600), 0);
  ASSERT_EQ(chown(dir.File("pw").c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_EQ(ReadPasswordFile(dir.File("pw"), error), std::nullopt);
  EXPECT_NE(error.find("belongs to another user (uid 65534)"), std::string::npos) << error;
}

// A plain open for reading of a FIFO blocks until a writer appears; the test would hang rather
// than fail if the file were opened that way.
TEST(PasswordFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pw").c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(ReadPasswordFile(dir.File("pw"), error), std::nullopt);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(PasswordFileTest, TheOptionLeavesTheOtherArgumentsAndTheLastOneCounts) {
  TempDir dir;
  dir.Write("a", "first\n");
  dir.Write("b", "second\n");
  chmod(dir.File("a").c_str(), 0600);
  chmod(dir.File("b").c_str(), 0600);
  std::vector<std::string> args{"/R", "--password-file=" + dir.File("a"), "/J=Job",
                                "--password-file=" + dir.File("b")};
  std::string error;
  // Both options are taken out and the last file's password counts; the first file is valid too,
  // so this checks order, not refusal.
  EXPECT_EQ(TakePasswordFileOption(args, error), "second");
  EXPECT_EQ(error, "");
  EXPECT_EQ(args, (std::vector<std::string>{"/R", "/J=Job"}));

  // Without the option: no password, no error, and the arguments stay as they were.
  std::vector<std::string> none{"/R", "/P=x"};
  EXPECT_EQ(TakePasswordFileOption(none, error), std::nullopt);
  EXPECT_EQ(error, "");
  EXPECT_EQ(none.size(), 2u);
}

}  // namespace
}  // namespace ostrel::test
