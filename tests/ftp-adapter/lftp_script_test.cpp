// The translation of Windows client scripts into lftp commands, without lftp:
// what each command becomes, how the login reaches lftp, and which lines stop
// the run before anything is sent.
#include "ftp-adapter/lftp_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrel_ftp {
namespace {

// The lines a script's commands become after its opening and login, which
// end with lftp's "cd ." login check.
std::vector<std::string> AfterLogin(const std::string& commands, LftpOptions options = {}) {
  LftpScript out =
      TranslateForLftp("open ftpes://example.org\r\nalice\r\nsecret\r\n" + commands, options);
  EXPECT_EQ(out.error, "") << commands;
  auto check = std::find(out.lines.begin(), out.lines.end(), "cd .");
  if (check == out.lines.end()) return {};
  return {check + 1, out.lines.end()};
}

std::vector<std::string> From(const LftpScript& out, const std::string& first) {
  auto at = std::find(out.lines.begin(), out.lines.end(), first);
  return {at, out.lines.end()};
}

TEST(LftpScriptTest, CommandsTranslateOneByOne) {
  struct Case {
    const char* line;
    std::vector<std::string> lftp;
  };
  const Case cases[] = {
      {"cd pub/data", {"cd \"pub/data\""}},
      {"lcd /tmp/in", {"lcd \"/tmp/in\""}},
      {"lcd", {"lpwd"}},
      {"get prices.csv", {"get \"prices.csv\""}},
      {"GET prices.csv local.csv", {"get \"prices.csv\" -o \"local.csv\""}},
      {"recv \"my file.txt\"", {"get \"my file.txt\""}},
      {"put report.txt", {"put \"report.txt\""}},
      {"send report.txt up/report.txt", {"put \"report.txt\" -o \"up/report.txt\""}},
      {"mget *.csv *.txt", {"mget \"*.csv\" \"*.txt\""}},
      {"mput out/*", {"mput \"out/*\""}},
      {"ls", {"cls -1"}},
      {"ls pub", {"cls -1 \"pub\""}},
      {"ls pub names.txt", {"cls -1 \"pub\" > \"names.txt\""}},
      {"ls - names.txt", {"cls -1 > \"names.txt\""}},
      {"dir", {"ls"}},
      {"dir pub long.txt", {"ls \"pub\" > \"long.txt\""}},
      {"mkdir new", {"mkdir \"new\""}},
      {"rmdir old", {"rmdir \"old\""}},
      {"delete old.txt", {"rm \"old.txt\""}},
      {"mdelete *.bak", {"mrm \"*.bak\""}},
      {"rename a.txt b.txt", {"mv \"a.txt\" \"b.txt\""}},
      {"pwd", {"pwd"}},
      {"quote SITE CHMOD 644 a.txt", {"quote \"SITE\" \"CHMOD\" \"644\" \"a.txt\""}},
      {"!touch done", {"!touch done"}},
      {"  !echo indented", {"!echo indented"}},
      {"bye", {"bye"}},
      {"quit", {"bye"}},
      {"close", {"close"}},
      // Only how the run looks: nothing for lftp to do.
      {"binary", {}},
      {"prompt", {}},
      {"hash", {}},
      {"bell", {}},
      {"verbose", {}},
      {"", {}},
      // Characters that mean something to lftp's parser stay inside the name.
      {"get \"a;rm b&c>d|e#f\"", {"get \"a;rm b&c>d|e#f\""}},
      {"get back\\slash\"", {"get \"back\\\\slash\\\"\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AfterLogin(std::string(c.line) + "\r\n"), c.lftp) << c.line;
}

TEST(LftpScriptTest, AsciiModeReachesTheTransfersAfterIt) {
  EXPECT_EQ(AfterLogin("get a\nascii\nget b\nmput c\nbinary\nput d\n"),
            (std::vector<std::string>{"get \"a\"", "get -a \"b\"", "mput -a \"c\"", "put \"d\""}));
}

TEST(LftpScriptTest, EachSchemeOpensWithItsOwnTlsSettings) {
  struct Case {
    const char* address;
    std::vector<std::string> lftp;
  };
  const Case cases[] = {
      {"ftpes://h.example:2121",
       {"set ftp:ssl-allow yes", "set ftp:ssl-force yes", "set ftp:ssl-protect-data yes",
        "open \"ftp://h.example:2121\""}},
      {"ftps://h.example", {"set ftp:ssl-allow yes", "set ftp:ssl-protect-data yes",
                            "open \"ftps://h.example:990\""}},
      {"sftp://h.example", {"open \"sftp://h.example:22\""}},
      // Plain stays plain: no certificate can fail a run that worked before.
      {"ftp://h.example:2100", {"set ftp:ssl-allow no", "open \"ftp://h.example:2100\""}},
      {"h.example 2100", {"set ftp:ssl-allow no", "open \"ftp://h.example:2100\""}},
      {"h.example", {"set ftp:ssl-allow no", "open \"ftp://h.example:21\""}},
      {"SFTP://[::1]:2222", {"open \"sftp://[::1]:2222\""}},
  };
  for (const Case& c : cases) {
    LftpScript out = TranslateForLftp(std::string("open ") + c.address + "\nu\np\n", {});
    ASSERT_EQ(out.error, "") << c.address;
    auto open = std::find_if(out.lines.begin(), out.lines.end(),
                             [](const std::string& l) { return l.starts_with("open "); });
    ASSERT_NE(open, out.lines.end()) << c.address;
    std::vector<std::string> got(open - static_cast<long>(c.lftp.size()) + 1, open + 1);
    EXPECT_EQ(got, c.lftp) << c.address;
  }
}

TEST(LftpScriptTest, ThePasswordIsOneArgumentOfTheUserCommandAndNeverACommand) {
  // A password that would run a command if lftp read it as a line of its own,
  // or split it at the ";".
  const std::string password = "!touch x; rm -rf \"y\" \\ z";
  LftpScript out = TranslateForLftp("open sftp://h\r\nalice smith\r\n" + password + "\r\nbye\r\n", {});
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(From(out, "open \"sftp://h:22\""),
            (std::vector<std::string>{"open \"sftp://h:22\"",
                                      "user \"alice smith\" \"!touch x; rm -rf \\\"y\\\" \\\\ z\"",
                                      "cd .", "bye"}));
  for (const std::string& line : out.lines) {
    if (!line.starts_with("user ")) {
      EXPECT_EQ(line.find("touch"), std::string::npos) << line;
    }
  }
}

TEST(LftpScriptTest, LoginsTheWindowsClientAccepts) {
  struct Case {
    const char* name;
    std::string script;
    LftpOptions options;
    std::vector<std::string> fromOpen;
  };
  LftpOptions noAutoLogin;
  noAutoLogin.noAutoLogin = true;
  LftpOptions withHost;
  withHost.host = "ftpes://h";
  const Case cases[] = {
      {"bare open: host, user, password on the next lines", "open\nftps://h\nann\npw\n", {},
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd ."}},
      {"-n: user with its password", "open ftps://h\nuser ann pw\nls\n", noAutoLogin,
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
      {"-n: user, password on the next line", "open ftps://h\nuser ann\npw\nls\n", noAutoLogin,
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
      {"an empty password line is an empty password", "open ftps://h\nann\n\nls\n", {},
       {"open \"ftps://h:990\"", "user \"ann\" \"\"", "cd .", "cls -1"}},
      {"host on the command line: the script starts with the login", "ann\npw\nls\n", withHost,
       {"open \"ftp://h:21\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
  };
  for (const Case& c : cases) {
    LftpScript out = TranslateForLftp(c.script, c.options);
    ASSERT_EQ(out.error, "") << c.name;
    auto open = std::find_if(out.lines.begin(), out.lines.end(),
                             [](const std::string& l) { return l.starts_with("open "); });
    EXPECT_EQ(std::vector<std::string>(open, out.lines.end()), c.fromOpen) << c.name;
  }
}

TEST(LftpScriptTest, LinesLftpCannotRunStopTheTranslation) {
  struct Case {
    const char* script;
    const char* error;  // the start of the message
  };
  const Case cases[] = {
      {"open ftpes://h\nu\np\nglob\nget a\n", "line 4: \"glob\": this command cannot be run"},
      {"open ftpes://h\nu\np\nappend a b\n", "line 4: \"append a b\": this command"},
      {"open ftpes://h\nu\np\nmls * out.txt\n", "line 4: \"mls * out.txt\": this command"},
      {"open ftpes://h\nu\np\ncd\n", "line 4: \"cd\": too few arguments"},
      {"open ftpes://h\nu\np\nget a b c\n", "line 4: \"get a b c\": too many arguments"},
      {"open ftpes://h\nu\np\n!\n", "line 4: \"!\": \"!\" alone starts an interactive shell"},
      {"open gopher://h\n", "line 1: \"open gopher://h\": unknown scheme \"gopher://\""},
      {"open sftp://alice@h\n", "line 1: \"open sftp://alice@h\": \"sftp://alice@h\": an address"},
      {"open sftp://h:99999\n", "line 1: \"open sftp://h:99999\": \"sftp://h:99999\": the port"},
      {"open ftpes://h\nalice\n",
       "line 2: \"alice\": the script ends before the password of user \"alice\""},
  };
  for (const Case& c : cases) {
    LftpScript out = TranslateForLftp(c.script, {});
    EXPECT_TRUE(out.error.starts_with(c.error)) << c.script << "\ngot: " << out.error;
  }
}

TEST(LftpScriptTest, TrustAndHostKeySettingsComeBeforeTheFirstOpen) {
  LftpOptions o;
  o.caFile = "/tmp/ca bundle.pem";
  o.fingerprint = "BD:FF:AE:65:D6:3C:2E:64:0B:47:4D:9D:4B:C0:A9:4A:16:6F:AA:73";
  o.knownHosts = "/home/ann/my hosts";
  LftpScript out = TranslateForLftp("open sftp://h:2222\nu\np\n", o);
  ASSERT_EQ(out.error, "");
  auto open = std::find(out.lines.begin(), out.lines.end(), "open \"sftp://h:2222\"");
  const std::vector<std::string> before(out.lines.begin(), open);
  for (const char* wanted :
       {"set cmd:fail-exit yes", "set net:max-retries 1", "set ssl:verify-certificate yes",
        "set ssl:ca-file \"/tmp/ca bundle.pem\"",
        "set ssl:verify-certificate/BD:FF:AE:65:D6:3C:2E:64:0B:47:4D:9D:4B:C0:A9:4A:16:6F:AA:73 no",
        "set sftp:auto-confirm no",
        "set sftp:connect-program \"ssh -a -x -o StrictHostKeyChecking=yes -o "
        "UserKnownHostsFile='/home/ann/my hosts'\""})
    EXPECT_NE(std::find(before.begin(), before.end(), wanted), before.end()) << wanted;
  ASSERT_EQ(out.sftpHosts.size(), 1u);
  EXPECT_EQ(out.sftpHosts[0].host, "h");
  EXPECT_EQ(out.sftpHosts[0].port, 2222);
}

TEST(LftpScriptTest, PauseBecomesTheTerminalCommandOrNothing) {
  LftpOptions atTerminal;
  atTerminal.pauseCommand = "!'/usr/bin/ostrel-ftp' --pause '/dev/pts/3'";
  EXPECT_EQ(AfterLogin("! Pause\nls\n", atTerminal),
            (std::vector<std::string>{atTerminal.pauseCommand, "cls -1"}));
  EXPECT_EQ(AfterLogin("!pause\nls\n"), (std::vector<std::string>{"cls -1"}));
}

TEST(LftpScriptTest, WindowsArgumentsSplitAtBlanksOutsideDoubleQuotes) {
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
  };
  for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.args) << c.text;
}

}  // namespace
}  // namespace ostrel_ftp
