// The one reading of a script and what the plain clients are given: logins
// in the Windows client's forms, addresses, arguments, local commands and
// listings.
#include "ftp-adapter/plain_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ftp-adapter/script_parse.h"

namespace ostrel_ftp {
namespace {

// The text the plain client gets, all steps together, or "ERROR: ..." when
// the script cannot run.
std::string Plain(const std::string& script, const ParseOptions& parse = {},
                  const PlainOptions& options = {}) {
  // The parse runs first, and any parse error returns before WritePlain is called, so a case
  // expecting "ERROR:" never reaches the writer.
  ParsedScript parsed = ParseScript(script, parse);
  if (!parsed.error.empty()) return "ERROR: " + parsed.error;
  std::string text;
  // Steps are joined in order, so the expected text is the whole input the client reads; per-step
  // details such as role, line and listing file are dropped here.
  for (const Step& step : WritePlain(parsed, options)) text += step.text;
  return text;
}

TEST(PlainScriptTest, LoginsInTheWindowsClientsForms) {
  ParseOptions n;
  // With noAutoLogin the lines after open are not taken as login answers, so the script's own user
  // command passes through unchanged.
  n.noAutoLogin = true;
  ParseOptions host;
  // A host given in ParseOptions makes the writer emit its own open before the script's first
  // line, which is then read as the user name.
  host.host = "h";
  struct Case {
    const char* name;
    const char* script;
    ParseOptions options;
    const char* plain;
  };
  const Case cases[] = {
      {"auto-login answers become one user command", "open h 21\r\nbob\r\nse cret\r\nget x\r\nquit\r\n",
       {}, "open h 21\nuser bob se\\ cret\nget x\nbye\n"},
      {"-n leaves the script's own login alone", "open h\nuser bob pw\nls a b\n", n,
       "open h\nuser bob pw\nls a b\n"},
      {"-n: a user line without password takes the next line", "open h\nUSER bob\n!pw \"x\"\n", n,
       "open h\nuser bob !pw\\ \\\"x\\\"\n"},
      {"a host on the command line is opened first", "bob\npw\n", host, "open h\nuser bob pw\n"},
      {"a bare open reads the host from the next line", "OPEN\nh 2121\nbob\npw\nbye\n", {},
       "open h 2121\nuser bob pw\nbye\n"},
      {"an abbreviated open logs in too; a name with a blank stays one", "o h\nJohn Smith\npw\n",
       {}, "open h\nuser John\\ Smith pw\n"},
      {"an empty password is the answer to the client's prompt", "open h\nbob\n\nls x y\n", {},
       "open h\nuser bob\n\nls x y\n"},
      {"a password beginning with ! stays an argument", "open h\nbob\n!touch x\n", {},
       "open h\nuser bob !touch\\ x\n"},
      {"an ftp:// address becomes host and port", "open FTP://h:2121/\nbob\npw\n", {},
       "open h 2121\nuser bob pw\n"},
      {"an ftp:// host on the command line too", "bob\npw\n", {false, "ftp://h"},
       "open h\nuser bob pw\n"},
  };
  // The case name goes into the failure message so a failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(Plain(c.script, c.options), c.plain) << c.name;
}

TEST(PlainScriptTest, AddressesThatCannotBeOpenedStopTheScriptAndHideCredentials) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      // A port above 65535 would wrap (70000 is 4464) with the plain clients.
      {"open 127.0.0.1 70000\nu\np\n", "line 1: open: \"70000\" is not a port number"},
      {"open 127.0.0.1 0\nu\np\n", "line 1: open: \"0\" is not a port number"},
      {"open ftp://h:65536\nu\np\n", "line 1: open: \"ftp://h:65536\": the port"},
      {"open ftpes://bob:PW@host\nu\np\n", "line 1: open: an address holds no user or password"},
      {"open bob:PW@host\nu\np\n", "line 1: open: an address holds no user or password"},
      {"open -ohost\nu\np\n", "line 1: open: a host name does not begin with \"-\""},
      {"open ftp://h/pub\nu\np\n", "line 1: open: \"ftp://h/pub\": an address is"},
  };
  for (const Case& c : cases) {
    const std::string got = Plain(c.script);
    // Only the start of each message is checked, so the wording after the quoted part may change
    // freely.
    EXPECT_TRUE(got.starts_with(std::string("ERROR: ") + c.error)) << c.script << "\ngot: " << got;
    // The user:password@host forms put "PW" in the script; it must appear nowhere in the result,
    // error text included.
    EXPECT_EQ(got.find("PW"), std::string::npos) << got;
  }
  // 65535 and 1 are accepted, bracketing the refused 0, 65536 and 70000.
  EXPECT_EQ(Plain("open h 65535\nu\np\n"), "open h 65535\nuser u p\n");
  EXPECT_EQ(Plain("open h 1\nu\np\n"), "open h 1\nuser u p\n");
}

TEST(PlainScriptTest, ArgumentsAreReadOnceAndWrittenForTheClientsParser) {
  struct Case {
    const char* line;
    const char* plain;
  };
  // Abbreviated or uppercase verbs come out as the full lowercase verb, lit becomes quote,
  // remotehelp rhelp, and a bare lcd lpwd; prompt, verbose and "! pause" write no text, and a
  // shell escape gets its standard input from /dev/null.
  const Case cases[] = {
      {"get \"my file.txt\" local\\ name", "get my\\ file.txt local\\ name\n"},
      {"GET a", "get a\n"},
      {"ge a", "get a\n"},
      {"lit SITE UMASK 022", "quote SITE UMASK 022\n"},
      {"remotehelp", "rhelp\n"},
      {"lcd", "lpwd\n"},
      // "-" is standard input or output to the clients, a file of that name
      // to the Windows client.
      {"get a -", "get a ./-\n"},
      {"put - b", "put ./- b\n"},
      // A "|" the job itself holds stays the user's: the clients pipe it.
      {"get a |lp", "get a |lp\n"},
      {"prompt", ""},
      {"verbose", ""},
      {"!touch x", "!exec </dev/null; touch x\n"},
      {"! pause", ""},
  };
  // Each line follows a fixed open and login, so what is expected after "open h\nuser u p\n" is
  // that line's translation alone.
  for (const Case& c : cases)
    EXPECT_EQ(Plain(std::string("open h\nu\np\n") + c.line + "\n"),
              std::string("open h\nuser u p\n") + c.plain)
        << c.line;
}

// With listingFile set, ls, dir and mls that name no local file get the file appended as one
// escaped argument, and a bare ls gets "." first; an ls with its own local file keeps it and its
// step names no listing.
TEST(PlainScriptTest, ListingsForTheScreenGoToAFile) {
  PlainOptions o;
  o.listingFile = "/tmp/o x/listing";
  ParsedScript parsed = ParseScript("open h\nu\np\nls\ndir pub\nls pub names.txt\nmls a b -\n", {});
  ASSERT_EQ(parsed.error, "");
  std::vector<Step> steps = WritePlain(parsed, o);
  // Open and login take steps 0 and 1, so steps 2 to 5 are the four listing commands.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[2].text, "ls . /tmp/o\\ x/listing\n");
  EXPECT_EQ(steps[2].listing, o.listingFile);
  EXPECT_EQ(steps[3].text, "dir pub /tmp/o\\ x/listing\n");
  EXPECT_EQ(steps[4].text, "ls pub names.txt\n");
  EXPECT_EQ(steps[4].listing, "");
  EXPECT_EQ(steps[5].text, "mls a b /tmp/o\\ x/listing\n");
}

// The "!pause" line is replaced by pauseCommand and read as a shell step; verbose still gets a
// step of its own, flagged toggleVerbose, though it writes no text.
TEST(PlainScriptTest, StepsSayWhatToWaitFor) {
  PlainOptions o;
  o.pauseCommand = "!'/usr/bin/ostrel-ftp' --pause '/dev/pts/3'";
  ParsedScript parsed = ParseScript("open h\nu\np\n!pause\nverbose\nget a\n", {});
  ASSERT_EQ(parsed.error, "");
  std::vector<Step> steps = WritePlain(parsed, o);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].role, StepRole::Open);
  EXPECT_EQ(steps[1].role, StepRole::Login);
  EXPECT_EQ(steps[1].line, 2u);
  EXPECT_EQ(steps[2].text, o.pauseCommand + "\n");
  EXPECT_EQ(steps[2].verb->reading, Reading::Shell);
  EXPECT_TRUE(steps[3].toggleVerbose);
  EXPECT_EQ(steps[4].role, StepRole::Command);
  EXPECT_EQ(steps[4].line, 6u);
}

// Quotes group blanks and may close mid-word, joining what surrounds them; an unclosed quote runs
// to the end; a backslash escapes outside quotes and is kept as is inside them.
TEST(ScriptParseTest, ArgumentsAsTheClientsSplitThem) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"get a b", {"get", "a", "b"}},
      {"  get\t a  ", {"get", "a"}},
      {"put \"my file.txt\" \"remote name\"", {"put", "my file.txt", "remote name"}},
      {"get \"unclosed name", {"get", "unclosed name"}},
      {"get \"\"", {"get", ""}},
      {"get a\\ b c\\\"d", {"get", "a b", "c\"d"}},
      {"get \"a\\b\"", {"get", "a\\b"}},
      {"get a\"b c\"d", {"get", "ab cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.args) << c.text;
}

// Each refusal names the line where the parse found it; a login left unfinished at the end of the
// script is refused, both with and without auto-login.
TEST(ScriptParseTest, LoginsThatCannotBeCompletedAreRefused) {
  EXPECT_TRUE(ParseScript("open h\nbob\n", {}).error.starts_with(
      "line 2: the script ends before the password of the user on line 2"));
  EXPECT_TRUE(ParseScript("open\n", {}).error.starts_with("line 1: the script ends before the host"));
  EXPECT_TRUE(ParseScript("open h\n\npw\n", {}).error.starts_with("line 3: the user name is empty"));
  ParseOptions n;
  n.noAutoLogin = true;
  EXPECT_TRUE(ParseScript("open h\nuser bob\n", n).error.starts_with(
      "line 2: the script ends before the password"));
  // A script that ends right after open has no login to finish and parses without error.
  EXPECT_EQ(ParseScript("open h\n", {}).error, "");
}

}  // namespace
}  // namespace ostrel_ftp
