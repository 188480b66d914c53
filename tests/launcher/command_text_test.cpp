// The text rules of the launcher, as tables: what the parameter part of a run
// command is, what a shell call in front of it hides, which arguments the new
// process receives, and the message of a failed start.
#include "launcher/command_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/start_error.h"

namespace ostrel {
namespace {

TEST(CommandTail, SplitsOnlyWhereABlankEndsTheProgramName) {
  struct Case {
    std::string line, tail;
  };
  const std::vector<Case> cases = {
      {"ftp.exe -s:c:\\ostrel\\ostrel.spt", " -s:c:\\ostrel\\ostrel.spt"},
      {"  /usr/bin/ostrel-ftp -s:/tmp/ostrel.spt  ", " -s:/tmp/ostrel.spt"},
      {"ftp -s:x.spt", " -s:x.spt"},
      {"ostrel-ftp", ""},
      {"", ""},
      {"   ", ""},
      // Dots, dashes and slashes inside a path are part of the name.
      {"/home/u/.local/bin/ostrel-ftp -s:x", " -s:x"},
      {"/opt/ostrel-1.0/ostrel-ftp -v -s:x", " -v -s:x"},
      {"/opt/ftp@host/ftp", ""},
      // A quoted name ends at its closing quote, blanks inside it or not.
      {"\"/opt/My Apps/ostrel-ftp\" -s:x", " -s:x"},
      {"\"/opt/My Apps/ostrel-ftp\"", ""},
      {"\"/opt/unclosed -s:x", ""},
      {"ftp\t-s:x", "\t-s:x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTail(c.line), c.tail) << "CommandTail(\"" << c.line << "\")";
  }
}

TEST(CommandTail, ProgramAndTailJoinedWithABlankRunTheSameArguments) {
  for (std::string line : {"/home/u/.local/bin/ostrel-ftp -s:/a b.spt", "ftp.exe  -v  -s:x",
                           "\"/opt/My Apps/ftp\" -s:\"/a b/x.spt\"", "/usr/bin/ftp"}) {
    std::string tail = CommandTail(line);
    std::string program = line.substr(0, line.size() - tail.size());
    EXPECT_EQ(SplitCommandText(program + " " + tail), SplitCommandText(line)) << line;
  }
}

TEST(StripCommandInterpreter, DropsALeadingShellCall) {
  struct Case {
    std::string line, stripped;
  };
  const std::vector<Case> cases = {
      {"COMMAND.COM /C ftp.exe -s:x.spt", "ftp.exe -s:x.spt"},
      {"  c:\\dos\\command.com /c/e:512  /y  ftp.exe -s:x", "ftp.exe -s:x"},
      {"command.com", ""},
      {"sh -c ostrel-ftp", "ostrel-ftp"},
      {"/bin/sh -c \"ostrel-ftp -s:x.spt\"", "ostrel-ftp -s:x.spt"},
      {"bash -e -c 'ostrel-ftp -s:x'", "ostrel-ftp -s:x"},
      {"/usr/bin/bash --norc -ec ostrel-ftp -s:x", "ostrel-ftp -s:x"},
      {"bash -o pipefail -c ostrel-ftp", "ostrel-ftp"},
      {"sh +x -c ostrel-ftp", "ostrel-ftp"},
      // A shell running a script file is not a command-line call.
      {"sh /usr/local/bin/myftp.sh", "sh /usr/local/bin/myftp.sh"},
      {"bash -e run.sh", "bash -e run.sh"},
      // Only the shells themselves: names that merely end alike are programs.
      {"fish -c ostrel-ftp", "fish -c ostrel-ftp"},
      {"/opt/crash -c x", "/opt/crash -c x"},
      {"   /usr/bin/ostrel-ftp -s:x", "/usr/bin/ostrel-ftp -s:x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripCommandInterpreter(c.line), c.stripped)
        << "StripCommandInterpreter(\"" << c.line << "\")";
  }
}

TEST(SplitCommandText, GroupsWithDoubleQuotesWithoutAShell) {
  using Args = std::vector<std::string>;
  struct Case {
    std::string text;
    Args args;
  };
  const std::vector<Case> cases = {
      {"ftp.exe  -s:c:\\x.spt", {"ftp.exe", "-s:c:\\x.spt"}},
      {"  /usr/bin/ostrel-ftp\t-v -s:/tmp/x.spt  ", {"/usr/bin/ostrel-ftp", "-v", "-s:/tmp/x.spt"}},
      {"", {}},
      {"   ", {}},
      {"\"/opt/My Apps/ftp\" -s:x", {"/opt/My Apps/ftp", "-s:x"}},
      // A quote in the middle of an argument groups without splitting it.
      {"ftp -s:\"/home/John Smith/x.spt\"", {"ftp", "-s:/home/John Smith/x.spt"}},
      {"p \"a b\" \"\" c", {"p", "a b", "", "c"}},
      {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
      // Backslashes count only before a quote.
      {"p a\\b a\\\\b", {"p", "a\\b", "a\\\\b"}},
      {"p \\\"x\\\"", {"p", "\"x\""}},
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      // No shell: its characters are plain text.
      {"p $HOME `x` ; rm -rf * | cat", {"p", "$HOME", "`x`", ";", "rm", "-rf", "*", "|", "cat"}},
      // The program name takes no escapes.
      {"\"c:\\dir\\\" -s:x", {"c:\\dir\\", "-s:x"}},
      {"\"unclosed program", {"unclosed program"}},
      {"p \"unclosed arg", {"p", "unclosed arg"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandText(c.text), c.args) << "SplitCommandText(\"" << c.text << "\")";
  }
}

TEST(StartErrorText, NamesTheProgramAndTheFault) {
  struct Case {
    std::string command;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"ftp.exe", 2, "Error 2 running ftp.exe: File not found"},
      {"COMMAND.COM /C ftp.exe -s:x.spt", 2, "Error 2 running ftp.exe: File not found"},
      {"/usr/local/bin/ostrel-ftp", 3, "Error 3 running ostrel-ftp: Path not found"},
      {"/usr/bin/ostrel-ftp -s:/tmp/x.spt", 5,
       "Error 5 running ostrel-ftp: Attempt to dynamically link to a task, sharing or "
       "network-protection error"},
      {"sh -c \"/opt/ftp-1.2/ftp -v\"", 8,
       "Error 8 running ftp: Insufficient memory to start the application"},
      {"\"/opt/My Apps/ftp\" -s:x", 11,
       "Error 11 running ftp: Invalid executable file (not a Windows application or error in "
       ".EXE image)"},
      {"x", 0,
       "Error 0 running x: System out of memory, corrupt executable file, or invalid relocations"},
      {"x", 31, "Error 31 running x: No association for specified file"},
      {"x", 1, "Error 1 running x: Unspecified error"},
      {"x", 4, "Error 4 running x: Unspecified error"},
      {"x", 22, "Error 22 running x: Unspecified error"},
      {"x", 30, "Error 30 running x: Unspecified error"},
      // Codes outside the table and below the errno range have no message.
      {"x", 32, ""},
      {"x", 193, ""},
      {"x", 999, ""},
      {"x", -1, ""},
      {"ftp", 1000 + E2BIG,
       "Error " + std::to_string(1000 + E2BIG) + " running ftp: " + std::strerror(E2BIG)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartErrorText(c.command, c.code), c.text)
        << "StartErrorText(\"" << c.command << "\", " << c.code << ")";
  }
}

TEST(StartErrorCode, MapsErrnoToTheKnownCodes) {
  const std::vector<std::pair<int, int>> cases = {
      {ENOENT, 2}, {ENOTDIR, 3},  {EACCES, 5},           {EPERM, 5},
      {ENOMEM, 8}, {ENOEXEC, 11}, {E2BIG, 1000 + E2BIG}, {ELOOP, 1000 + ELOOP}};
  for (auto [err, code] : cases) {
    EXPECT_EQ(StartErrorCode(err), code) << std::strerror(err);
  }
}

}  // namespace
}  // namespace ostrel
