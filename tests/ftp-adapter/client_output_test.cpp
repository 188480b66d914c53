// The reading of the FTP clients' output, line by line, without a server: the
// lines are the ones tnftp and inetutils-ftp print (with -v).
#include "ftp-adapter/client_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel_ftp {
namespace {

struct Case {
  const char* line;
  bool failure;
  bool positiveReply;
};

TEST(ClientOutputTest, FailureTable) {
  const Case cases[] = {
      // Failed transfers and logins: replies from 400 to 599.
      {"550 No such file or directory.", true, false},
      {"550 Not enough privileges.", true, false},
      {"530 Login incorrect.", true, false},
      {"530 Log in with USER and PASS first.", true, false},
      {"421 Service not available, remote server has closed connection.", true, false},
      {"425 Can't open data connection.", true, false},
      {"452 Insufficient storage space.", true, false},
      // Optional commands the server does not know; the clients carry on.
      {"500 'EPSV': command not understood.", false, false},
      {"500 Command \"LPRT\" not understood.", false, false},
      {"501 OPTS UTF8: bad argument", false, false},
      {"502 Command not implemented.", false, false},
      {"504 Command not implemented for that parameter.", false, false},
      // The clients' own words.
      {"Not connected.", true, false},
      {"Login failed.", true, false},
      {"tnftp: Can't open `up.bin': No such file or directory", true, false},
      {"inetutils-ftp: local: up.bin: No such file or directory", true, false},
      {"local: down.bin: Permission denied", true, false},
      // A clean run.
      {"Connected to 127.0.0.1.", false, false},
      {"220 pyftpdlib 1.5.7 ready.", false, true},
      {"331 Username ok, send password.", false, true},
      {"230 Login successful.", false, true},
      {"local: up.bin remote: up.bin", false, false},
      {"229 Entering extended passive mode (|||40123|).", false, true},
      {"150 File status okay. About to open data connection.", false, true},
      {"226 Transfer complete.", false, true},
      {"50000 bytes sent in 00:00 (120.51 MiB/s)", false, false},
      {"221 Goodbye.", false, true},
      // Not replies: no three digits and a blank or dash.
      {"5500 bytes received in 0.01 seconds", false, false},
      {"550", false, false},
      {"a file named 550 Not connected.txt", false, false},
  };
  for (const Case& c : cases) {
    OutputReader reader;
    LineFacts facts = reader.Read(c.line);
    EXPECT_EQ(facts.failure, c.failure) << c.line;
    EXPECT_EQ(facts.positiveReply, c.positiveReply) << c.line;
  }
}

TEST(ClientOutputTest, ConnectionAndLogin) {
  OutputReader reader;
  EXPECT_TRUE(reader.Read("Connected to ftp.example.org.").connected);
  EXPECT_FALSE(reader.Read("tnftp: Can't connect to `127.0.0.1:21': Connection refused").connected);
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
