// The reading of the plain FTP clients' output, line by line, without a
// server: the lines are the ones tnftp and inetutils-ftp print (with -v),
// read as the output of the command that runs.
#include "ftp-adapter/client_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel_ftp {
namespace {

const Verb* V(const char* name) {
  std::string why;
  return FindVerb(name, why);
}

struct Case {
  const char* verb;
  const char* line;
  bool error;  // on standard error
  bool failure;
};

TEST(ClientOutputTest, FailuresOfEachKindOfCommand) {
  const Case cases[] = {
      // Refused transfers and commands: replies from 400 to 599.
      {"get", "550 No such file or directory.", false, true},
      {"put", "550 Not enough privileges.", false, true},
      {"user", "530 Login incorrect.", false, true},
      {"user", "530 Log in with USER and PASS first.", false, true},
      {"get", "421 Service not available, remote server has closed connection.", false, true},
      {"get", "425 Can't open data connection.", false, true},
      {"put", "452 Insufficient storage space.", false, true},
      {"get", "426 Connection closed; transfer aborted.", false, true},
      // Optional commands the client tries on its own during a transfer or
      // after the login; it carries on.
      {"get", "500 'EPSV': command not understood.", false, false},
      {"get", "500 Command \"LPRT\" not understood.", false, false},
      {"user", "501 OPTS UTF8: bad argument", false, false},
      {"user", "502 Command not implemented.", false, false},
      {"get", "504 Command not implemented for that parameter.", false, false},
      // The same codes to a command the script sent itself count.
      {"quote", "500 Command \"FOO\" not understood.", false, true},
      {"quote", "550 No such file or directory.", false, true},
      {"site", "501 Invalid SITE command.", false, true},
      {"chmod", "550 No such file or directory.", false, true},
      {"delete", "550 No such file or directory.", false, true},
      {"cd", "550 No such file or directory.", false, true},
      // The clients' own words on standard output.
      {"get", "Not connected.", false, true},
      {"user", "Login failed.", false, true},
      {"put", "folder: not a plain file.", false, true},
      {"get", "?Invalid command.", false, true},
      {"get", "?Ambiguous command", false, true},
      {"get", "local: down.bin: Permission denied", false, true},
      // A refused listing of mget's names: the reply's words without the code.
      {"mget", "No such file or directory.", false, true},
      {"mdelete", "Permission denied.", false, true},
      // What the clients print on standard error is a failure: a local file,
      // a folder, a full disk.
      {"lcd", "tnftp: Can't chdir `/missing': No such file or directory", true, true},
      {"lcd", "inetutils-ftp: dir: /missing: No such file or directory", true, true},
      {"get", "tnftp: Can't access `/missing/dir/x': No such file or directory", true, true},
      {"get", "tnftp: Writing `big.bin': No space left on device", true, true},
      {"get", "inetutils-ftp: local: big.bin: No space left on device", true, true},
      {"put", "tnftp: Can't open `up.bin': No such file or directory", true, true},
      // ... except tnftp's note that -d cannot debug sockets without root.
      {"get", "tnftp: setsockopt SO_DEBUG (ignored): Permission denied", true, false},
      // A clean run.
      {"open", "Connected to 127.0.0.1.", false, false},
      {"open", "220 pyftpdlib 1.5.7 ready.", false, false},
      {"user", "331 Username ok, send password.", false, false},
      {"user", "230 Login successful.", false, false},
      {"get", "local: up.bin remote: up.bin", false, false},
      {"mget", "local: a.txt remote: a.txt", false, false},
      {"get", "229 Entering extended passive mode (|||40123|).", false, false},
      {"mget", "150 File status okay. About to open data connection.", false, false},
      {"mget", "226 Transfer complete.", false, false},
      {"mget", "50000 bytes received in 00:00 (120.51 MiB/s)", false, false},
      {"mput", "50000 bytes sent in 2.9e-05 seconds (101 kbytes/s)", false, false},
      {"mget", "######", false, false},
      {"bye", "221 Goodbye.", false, false},
      {"lcd", "Local directory now: /tmp", false, false},
      // Not replies: no three digits and a blank or dash.
      {"get", "5500 bytes received in 0.01 seconds", false, false},
      {"get", "550", false, false},
      {"get", "a file named 550 Not connected.txt", false, false},
      // What a local command prints is its own.
      {"!", "550 printed by a local command", false, false},
      {"!", "Not connected.", false, false},
      {"!", "cp: cannot stat 'x': No such file or directory", true, false},
  };
  for (const Case& c : cases) {
    OutputReader reader;
    reader.Start(V(c.verb));
    EXPECT_EQ(reader.Read(c.line, c.error).failure, c.failure) << c.verb << ": " << c.line;
  }
}

// Which lines are replies the server gave gladly: -v hides them.
TEST(ClientOutputTest, PositiveReplies) {
  struct Line {
    const char* verb;
    const char* text;
    bool positive;
  };
  const Line lines[] = {
      {"open", "220 pyftpdlib 1.5.7 ready.", true},
      {"user", "331 Username ok, send password.", true},
      {"get", "150 File status okay. About to open data connection.", true},
      {"get", "226 Transfer complete.", true},
      {"get", "550 No such file or directory.", false},
      {"get", "local: up.bin remote: up.bin", false},
      {"get", "5500 bytes received in 0.01 seconds", false},
      // What a local command prints is no reply.
      {"!", "226 printed by a local command", false},
  };
  for (const Line& l : lines) {
    OutputReader reader;
    reader.Start(V(l.verb));
    EXPECT_EQ(reader.Read(l.text).positiveReply, l.positive) << l.text;
  }
}

// With -d the clients say which command they send; the replies to the ones
// they send on their own around a transfer (SIZE, MDTM) do not count.
TEST(ClientOutputTest, RepliesToTheClientsOwnCommandsDoNotCount) {
  OutputReader reader;
  reader.Start(V("get"));
  EXPECT_FALSE(reader.Read("---> SIZE down.txt").failure);
  EXPECT_FALSE(reader.Read("550 SIZE not allowed in ASCII mode.").failure);
  EXPECT_FALSE(reader.Read("---> RETR down.txt").failure);
  EXPECT_FALSE(reader.Read("125 Data connection already open. Transfer starting.").failure);
  EXPECT_FALSE(reader.Read("226 Transfer complete.").failure);
  EXPECT_FALSE(reader.Read("---> MDTM down.txt").failure);
  EXPECT_FALSE(reader.Read("550 Not a file.").failure);
  EXPECT_FALSE(reader.Read("---> RETR missing.txt").failure);
  EXPECT_TRUE(reader.Read("550 No such file or directory.").failure);
}

TEST(ClientOutputTest, ConnectionAndLogin) {
  OutputReader reader;
  reader.Start(V("open"));
  EXPECT_TRUE(reader.Read("Connected to ftp.example.org.").connected);
  EXPECT_FALSE(reader.Read("tnftp: Can't connect to `127.0.0.1:21': Connection refused", true)
                   .connected);
  reader.Start(V("user"));
  EXPECT_TRUE(reader.Read("230 Login successful.").loggedIn);
  EXPECT_TRUE(reader.Read("232 User logged in, authorized by security data exchange.").loggedIn);
  EXPECT_FALSE(reader.Read("331 Username ok, send password.").loggedIn);
  EXPECT_FALSE(reader.Read("530 Login incorrect.").loggedIn);
}

// A multi-line reply counts once, on its last line; the lines in between,
// whatever they look like, are part of it.
TEST(ClientOutputTest, MultiLineReplies) {
  struct Line {
    const char* text;
    bool reply, failure, loggedIn;
  };
  const std::vector<Line> lines = {
      {"230-Welcome.", true, false, false},
      {" Not connected. is only text of the banner", true, false, false},
      {"550 inside the reply is text too", true, false, false},
      {"230 Login successful.", true, false, true},
      {"Remote system type is UNIX.", false, false, false},
      {"550-The file", true, false, false},
      {"550 is not there.", true, true, false},
  };
  OutputReader reader;
  reader.Start(V("user"));
  for (const Line& l : lines) {
    LineFacts facts = reader.Read(l.text);
    EXPECT_EQ(facts.reply, l.reply) << l.text;
    EXPECT_EQ(facts.failure, l.failure) << l.text;
    EXPECT_EQ(facts.loggedIn, l.loggedIn) << l.text;
  }
}

TEST(ClientOutputTest, PromptsAreTakenOff) {
  struct PromptCase {
    const char* line;
    const char* rest;
    bool prompted;
  };
  const PromptCase cases[] = {
      {"Password:", "", true},
      {"Password: ", "", true},
      {"Password:530 Login incorrect.", "530 Login incorrect.", true},
      {"Password: 230 Login successful.", "230 Login successful.", true},
      {"Account: ", "", true},
      {"Name (127.0.0.1:root): ", "", true},
      {"Passwords are case-sensitive", "Passwords are case-sensitive", false},
      {"226 Transfer complete.", "226 Transfer complete.", false},
  };
  for (const PromptCase& c : cases) {
    bool prompted = false;
    EXPECT_EQ(WithoutPrompt(c.line, prompted), c.rest) << c.line;
    EXPECT_EQ(prompted, c.prompted) << c.line;
  }
}

}  // namespace
}  // namespace ostrel_ftp
