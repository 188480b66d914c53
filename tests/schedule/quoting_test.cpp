// Arguments reach the scheduled ostrel byte for byte: through systemd's
// unquoting, specifier and variable expansion, and through cron's '%' rule
// and /bin/sh.
#include <gtest/gtest.h>
#include <stdio.h>

#include "schedule/unit_quoting.h"

namespace ostrel {
namespace {

TEST(UnitQuotingTest, ExecStartWordsEscapeWhatSystemdWouldExpand) {
  struct Case {
    std::string argument;
    std::string quoted;
  } cases[] = {
      {"/J=Up|UpLoadSite", "\"/J=Up|UpLoadSite\""},
      {"/J=My Job|UpLoadMy Site", "\"/J=My Job|UpLoadMy Site\""},
      {"/<Greeting>=say \"hi\"", "\"/<Greeting>=say \\\"hi\\\"\""},
      {"/I=/srv/a\\b.ini", "\"/I=/srv/a\\\\b.ini\""},
      {"/<Pct>=100%n", "\"/<Pct>=100%%n\""},
      {"/<Home>=$HOME ${USER}", "\"/<Home>=$$HOME $${USER}\""},
      {"/<Two>=a\nb\tc", "\"/<Two>=a\\nb\\tc\""},
      {"/<Bell>=\x07", "\"/<Bell>=\\x07\""},
      {"/<Single>='x'", "\"/<Single>='x'\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(SystemdQuoted(c.argument), c.quoted);
  }
}

TEST(UnitQuotingTest, ExecStartLinesReadBackOnlyWhenOfOurForm) {
  std::vector<std::string> args = {"/usr/bin/ostrel", "/R", "/I=/srv/My Store.ini",
                                   "/J=\"Odd\\\" 100%|UpLoad$Site", "/<A>=\n"};
  std::string line;
  for (const auto& arg : args) line += SystemdQuoted(arg) + " ";
  const auto words = SystemdWords(line);
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(*words, args);
  for (const char* foreign :
       {"\"unterminated", "/usr/bin/ostrel /R", "\"a%b\"", "\"a$b\"", "\"a\\qb\"", "\"a\\x4\""}) {
    SCOPED_TRACE(foreign);
    EXPECT_FALSE(SystemdWords(foreign).has_value());
  }
}

TEST(UnitQuotingTest, DescriptionsStayOnTheirLine) {
  EXPECT_EQ(UnitText("Ostrel: job 100%\nExecStart=/bin/evil"),
            "Ostrel: job 100%% ExecStart=/bin/evil");
  EXPECT_EQ(UnitText("ends in a backslash\\"), "ends in a backslash");
}

// What cron does to a command before /bin/sh sees it: "\%" is a '%', and an
// unescaped '%' ends the command.
std::string AsCronPassesIt(const std::string& command) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '\\' && i + 1 < command.size() && command[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (command[i] == '%') {
      break;
    } else {
      out += command[i];
    }
  }
  return out;
}

// The arguments /bin/sh makes of words, each as <...>.
std::string ShellArguments(const std::string& words) {
  const std::string command =
      "/bin/sh -c 'for a in \"$@\"; do printf \"<%s>\" \"$a\"; done' sh " + words;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(UnitQuotingTest, CronCommandsReachTheProgramAsGiven) {
  const std::vector<std::string> args = {
      "/J=Up|UpLoadSite", "/J=My Job|UpLoadMy Site", "/<Q>=it's", "/<P>=100%",
      "/<D>=%Y-%m-%d",    "/<V>=$HOME `id` \"x\"",   "/<B>=a\\b", "/<E>=",
      "/<S>=a;b&c>d"};
  std::string words, expected;
  for (const auto& arg : args) {
    const auto quoted = CronQuoted(arg);
    ASSERT_TRUE(quoted.has_value()) << arg;
    words += " " + AsCronPassesIt(*quoted);
    expected += "<" + arg + ">";
  }
  EXPECT_EQ(ShellArguments(words), expected);
}

TEST(UnitQuotingTest, CronCommandsReadBackAndRefuseWhatCronCannotSay) {
  const std::vector<std::string> args = {"/usr/bin/ostrel", "/J=it's 100%|UpLoadSite", "/<E>="};
  std::string command;
  for (const auto& arg : args) command += (command.empty() ? "" : " ") + *CronQuoted(arg);
  const auto words = CronWords(command);
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(*words, args);
  EXPECT_FALSE(CronQuoted("/<Odd>=a\\%b").has_value());
  EXPECT_FALSE(CronQuoted("/<Two>=a\nb").has_value());
}

}  // namespace
}  // namespace ostrel
