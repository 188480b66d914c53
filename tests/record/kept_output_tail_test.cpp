// The lines of a kept output that a failure message quotes: the last ones the
// terminal showed, never a password, never a whole huge file.
#include <gtest/gtest.h>

#include "record/kept_output.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

TEST(KeptOutputTailTest, TheLastLinesAsTheTerminalShowedThem) {
  const std::string tenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  struct Case {
    const char* what;
    std::string output;
    int lines;
    std::string tail;
  } cases[] = {
      {"fewer lines than asked", "Connected to host.\n530 Login incorrect.\n", 10,
       "Connected to host.\n530 Login incorrect."},
      {"the last ones of more", "0\n" + tenLines, 3, "8\n9\n10"},
      {"no final line break", "220 ready\n421 gone", 5, "220 ready\n421 gone"},
      {"blank lines and trailing blanks say nothing", "a  \n\n\r\n  b\t\n\n", 5, "a\n  b"},
      // A progress meter redraws its line after each carriage return.
      {"a progress meter's last drawing", "put x\r 10% |*   |\r100% |****|\r\n226 done\n", 5,
       "100% |****|\n226 done"},
      {"the password masked", "PASS hunter2\n530 user ann pw hunter2 refused\n", 5,
       "PASS ********\n530 user ann pw ******** refused"},
      {"a line too long to read in a message is cut", std::string(400, 'x') + "\nend\n", 5,
       std::string(157, 'x') + "...\nend"},
      {"empty", "", 10, ""},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    dir.Write("run.out", c.output);
    EXPECT_EQ(c.tail, KeptOutputTail(dir.File("run.out"), c.lines, {"", "hunter2"})) << c.what;
  }
  EXPECT_EQ("", KeptOutputTail(dir.File("gone.out"), 10, {})) << "a pruned output";
  EXPECT_EQ("", KeptOutputTail("", 10, {})) << "a run that kept none";
}

TEST(KeptOutputTailTest, AHugeOutputIsReadFromItsEndWithoutACutFirstLine) {
  test::TempDir dir;
  // Lines of 100 bytes: the tail read starts inside one of them.
  std::string output;
  for (int i = 0; i < 5000; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    output += line + std::string(99 - line.size(), '.') + "\n";
  }
  dir.Write("big.out", output);
  const std::string tail = KeptOutputTail(dir.File("big.out"), 1000, {});
  ASSERT_FALSE(tail.empty());
  EXPECT_EQ(0u, tail.rfind("line ", 0)) << "the first quoted line is whole: " << tail.substr(0, 40);
  EXPECT_LT(tail.size(), 20u * 1024) << "only the end was read";
  EXPECT_EQ("line 4999 ", tail.substr(tail.size() - 99, 10)) << "the last line is there";
}

}  // namespace
}  // namespace ostrel
