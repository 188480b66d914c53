// The script written for lftp, without lftp: what each command becomes, how
// the login reaches lftp, and which lines stop the run before anything is
// sent.
#include "ftp-adapter/lftp_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrel_ftp {
namespace {

// The script read and written for lftp.
LftpScript Write(const std::string& script, const LftpOptions& options = {},
                 const ParseOptions& parse = {}) {
  ParsedScript parsed = ParseScript(script, parse);
  if (!parsed.error.empty()) {
    LftpScript out;
    out.error = parsed.error;
    return out;
  }
  return WriteLftp(parsed, options);
}

// Every line lftp gets, in order.
std::vector<std::string> Lines(const LftpScript& out) {
  std::vector<std::string> lines;
  for (const Step& step : out.steps) {
    size_t start = 0;
    for (size_t end; (end = step.text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(step.text.substr(start, end - start));
  }
  return lines;
}

// The lines a script's commands become after its opening and login, which
// end with lftp's "cd ." login check.
std::vector<std::string> AfterLogin(const std::string& commands, LftpOptions options = {}) {
  LftpScript out = Write("open ftpes://example.org\r\nalice\r\nsecret\r\n" + commands, options);
  EXPECT_EQ(out.error, "") << commands;
  std::vector<std::string> lines = Lines(out);
  auto check = std::find(lines.begin(), lines.end(), "cd .");
  if (check == lines.end()) return {};
  return {check + 1, lines.end()};
}

std::vector<std::string> From(const LftpScript& out, const std::string& first) {
  std::vector<std::string> lines = Lines(out);
  auto at = std::find(lines.begin(), lines.end(), first);
  return {at, lines.end()};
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
      {"get prices.csv", {"get -- \"prices.csv\""}},
      {"GET prices.csv local.csv", {"get -- \"prices.csv\" -o \"local.csv\""}},
      {"recv \"my file.txt\"", {"get -- \"my file.txt\""}},
      {"put report.txt", {"put -- \"report.txt\""}},
      {"send report.txt up/report.txt", {"put -- \"report.txt\" -o \"up/report.txt\""}},
      {"mget *.csv *.txt", {"mget -- \"*.csv\" \"*.txt\""}},
      {"mput out/*", {"mput -- \"out/*\""}},
      {"ls", {"cls -1"}},
      {"ls pub", {"cls -1 -- \"pub\""}},
      {"ls pub names.txt", {"cls -1 -- \"pub\" > \"names.txt\""}},
      {"ls - names.txt", {"cls -1 > \"names.txt\""}},
      {"ls pub -", {"cls -1 -- \"pub\""}},
      {"dir", {"ls"}},
      {"dir pub long.txt", {"ls \"pub\" > \"long.txt\""}},
      {"mkdir new", {"mkdir -- \"new\""}},
      {"rmdir old", {"rmdir -- \"old\""}},
      {"delete old.txt", {"rm -- \"old.txt\""}},
      {"mdelete *.bak", {"mrm -- \"*.bak\""}},
      {"rename a.txt b.txt", {"mv \"a.txt\" \"b.txt\""}},
      {"pwd", {"pwd"}},
      {"quote SITE CHMOD 644 a.txt", {"quote \"SITE\" \"CHMOD\" \"644\" \"a.txt\""}},
      {"!touch done", {"!exec </dev/null; touch done"}},
      {"  !echo indented", {"!exec </dev/null; echo indented"}},
      {"bye", {"bye"}},
      {"quit", {"bye"}},
      {"close", {"close"}},
      // Only how the run looks: nothing for lftp to do.
      {"binary", {}},
      {"prompt", {}},
      {"hash", {}},
      {"bell", {}},
      {"", {}},
      // Characters that mean something to lftp's parser stay inside the name.
      {"get \"a;rm b&c>d|e#f\"", {"get -- \"a;rm b&c>d|e#f\""}},
      {"get back\\\\slash\\\"", {"get -- \"back\\\\slash\\\"\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AfterLogin(std::string(c.line) + "\r\n"), c.lftp) << c.line;
}

TEST(LftpScriptTest, AsciiModeReachesTheTransfersAfterIt) {
  EXPECT_EQ(AfterLogin("get a\nascii\nget b\nmput c\nbinary\nput d\ntype a\nget e\n"),
            (std::vector<std::string>{"get -- \"a\"", "get -a -- \"b\"", "mput -a -- \"c\"",
                                      "put -- \"d\"", "get -a -- \"e\""}));
}

TEST(LftpScriptTest, VerboseSwitchesWhatLftpTells) {
  EXPECT_EQ(AfterLogin("verbose\nverbose\n"),
            (std::vector<std::string>{"set cmd:verbose no", "set cmd:verbose yes"}));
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
    LftpScript out = Write(std::string("open ") + c.address + "\nu\np\n");
    ASSERT_EQ(out.error, "") << c.address;
    const std::vector<std::string> lines = Lines(out);
    auto open = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.starts_with("open "); });
    ASSERT_NE(open, lines.end()) << c.address;
    std::vector<std::string> got(open - static_cast<long>(c.lftp.size()) + 1, open + 1);
    EXPECT_EQ(got, c.lftp) << c.address;
  }
}

TEST(LftpScriptTest, ThePasswordIsOneArgumentOfTheUserCommandAndNeverACommand) {
  // A password that would run a command if lftp read it as a line of its own,
  // or split it at the ";".
  const std::string password = "!touch x; rm -rf \"y\" \\ z";
  LftpScript out = Write("open sftp://h\r\nalice smith\r\n" + password + "\r\nbye\r\n");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(From(out, "open \"sftp://h:22\""),
            (std::vector<std::string>{"open \"sftp://h:22\"",
                                      "user \"alice smith\" \"!touch x; rm -rf \\\"y\\\" \\\\ z\"",
                                      "cd .", "bye"}));
  for (const std::string& line : Lines(out)) {
    if (!line.starts_with("user ")) {
      EXPECT_EQ(line.find("touch"), std::string::npos) << line;
    }
  }
}

TEST(LftpScriptTest, LoginsTheWindowsClientAccepts) {
  struct Case {
    const char* name;
    std::string script;
    ParseOptions options;
    std::vector<std::string> fromOpen;
  };
  ParseOptions noAutoLogin;
  noAutoLogin.noAutoLogin = true;
  ParseOptions withHost;
  withHost.host = "ftpes://h";
  const Case cases[] = {
      {"bare open: host, user, password on the next lines", "open\nftps://h\nann\npw\n", {},
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd ."}},
      {"-n: user with its password", "open ftps://h\nuser ann pw\nls\n", noAutoLogin,
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
      {"-n: user, password on the next line", "open ftps://h\nuser ann\npw\nls\n", noAutoLogin,
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
      {"-n: abbreviated open and user", "op ftps://h\nuse ann pw\nls\n", noAutoLogin,
       {"open \"ftps://h:990\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
      {"an empty password line is an empty password", "open ftps://h\nann\n\nls\n", {},
       {"open \"ftps://h:990\"", "user \"ann\" \"\"", "cd .", "cls -1"}},
      {"host on the command line: the script starts with the login", "ann\npw\nls\n", withHost,
       {"open \"ftp://h:21\"", "user \"ann\" \"pw\"", "cd .", "cls -1"}},
  };
  for (const Case& c : cases) {
    LftpScript out = Write(c.script, {}, c.options);
    ASSERT_EQ(out.error, "") << c.name;
    const std::vector<std::string> lines = Lines(out);
    auto open = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.starts_with("open "); });
    EXPECT_EQ(std::vector<std::string>(open, lines.end()), c.fromOpen) << c.name;
  }
}

// "op ftps://host" and "open ftps://host" are one command, whichever client
// runs the script.
TEST(LftpScriptTest, AnAbbreviatedOpenOfAnEncryptedAddressIsAnOpen) {
  for (const char* word : {"o", "op", "ope", "open", "OPEN"}) {
    LftpScript out = Write(std::string(word) + " ftps://h\nann\npw\n");
    ASSERT_EQ(out.error, "") << word;
    EXPECT_EQ(From(out, "open \"ftps://h:990\"").size(), 3u) << word;
  }
}

TEST(LftpScriptTest, LinesLftpCannotRunStopTheTranslation) {
  struct Case {
    const char* script;
    const char* error;  // the start of the message
  };
  const Case cases[] = {
      {"open ftpes://h\nu\np\nglob\nget a\n", "line 4: glob: this command cannot be run"},
      {"open ftpes://h\nu\np\nappend a b\n", "line 4: append: this command"},
      {"open ftpes://h\nu\np\nmls * out.txt\n", "line 4: mls: this command"},
      {"open ftpes://h\nu\np\ntype ebcdic\n", "line 4: type: lftp transfers in ascii"},
      {"open ftpes://h\nu\np\ncd\n", "line 4: cd: too few arguments"},
      {"open ftpes://h\nu\np\nget a b c\n", "line 4: get: too many arguments"},
      {"open ftpes://h\nu\np\n!\n", "line 4: \"!\" alone starts an interactive shell"},
      {"open gopher://h\n", "line 1: open: unknown scheme \"gopher://\""},
      {"open sftp://alice@h\n", "line 1: open: an address holds no user or password"},
      {"open sftp://h:99999\n", "line 1: open: \"sftp://h:99999\": the port"},
      {"open ftpes://h\nalice\n",
       "line 2: the script ends before the password of the user on line 2"},
  };
  for (const Case& c : cases) {
    LftpScript out = Write(c.script);
    EXPECT_TRUE(out.error.starts_with(c.error)) << c.script << "\ngot: " << out.error;
  }
}

TEST(LftpScriptTest, TrustAndHostKeySettingsComeBeforeTheFirstOpen) {
  LftpOptions o;
  o.caFile = "/tmp/ca bundle.pem";
  o.fingerprint = "BD:FF:AE:65:D6:3C:2E:64:0B:47:4D:9D:4B:C0:A9:4A:16:6F:AA:73";
  o.knownHosts = "/home/ann/my hosts";
  LftpScript out = Write("open sftp://h:2222\nu\np\n", o);
  ASSERT_EQ(out.error, "");
  const std::vector<std::string> lines = Lines(out);
  auto open = std::find(lines.begin(), lines.end(), "open \"sftp://h:2222\"");
  const std::vector<std::string> before(lines.begin(), open);
  for (const char* wanted :
       {"set cmd:fail-exit yes", "set net:max-retries 1", "set ssl:verify-certificate yes",
        "set xfer:disk-full-fatal yes", "set ssl:ca-file \"/tmp/ca bundle.pem\"",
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

// Values that begin with "-" are names, never lftp's options: "mget -E a.txt"
// would delete the server's a.txt, "mdelete -r sub" a whole tree, "mput -E
// c.txt" the local c.txt.
TEST(LftpScriptTest, NoArgumentBecomesAnOption) {
  struct Case {
    const char* line;
    std::vector<std::string> lftp;
  };
  const Case cases[] = {
      {"mget -E a.txt", {"mget -- \"-E\" \"a.txt\""}},
      {"mdelete -r sub", {"mrm -- \"-r\" \"sub\""}},
      {"mput -E c.txt", {"mput -- \"-E\" \"c.txt\""}},
      {"get -E -o", {"get -- \"-E\" -o \"./-o\""}},
      {"put -E -o", {"put -- \"-E\" -o \"-o\""}},
      {"delete -r", {"rm -- \"-r\""}},
      {"rename -a -b", {"mv \"./-a\" \"./-b\""}},
      {"cd -", {"cd \"./-\""}},
      {"lcd -", {"lcd \"./-\""}},
      {"ls -R", {"cls -1 -- \"-R\""}},
      {"ls . -x", {"cls -1 -- \".\" > \"./-x\""}},
      {"chmod -R x", {"chmod -- \"-R\" \"x\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AfterLogin(std::string(c.line) + "\r\n"), c.lftp) << c.line;
}

TEST(LftpScriptTest, QuoteAndSiteRepliesAreReadByTheAdapter) {
  LftpScript out = Write("open ftpes://h\nu\np\nquote SITE CHMOD 777 x\nsite CHMOD 777 x\nls\n");
  ASSERT_EQ(out.error, "");
  ASSERT_EQ(out.steps.size(), 6u);
  EXPECT_TRUE(out.steps[3].rawReply);
  EXPECT_TRUE(out.steps[4].rawReply);
  EXPECT_FALSE(out.steps[5].rawReply);
}

}  // namespace
}  // namespace ostrel_ftp
