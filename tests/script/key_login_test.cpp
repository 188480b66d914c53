// An SFTP FTP ID without a password logs in with the user's SSH keys: the
// password reference becomes empty and nobody is asked.
#include <gtest/gtest.h>

#include "script_fixture.h"

namespace ostrel::test {
namespace {

class KeyLogin : public ScriptFixture {};

TEST_F(KeyLogin, OnlyAnSftpAddressWithNoPasswordAtAllSkipsTheQuestion) {
  struct Case {
    const char* what;
    const char* address;
    const char* stored;
    const char* startup;
    bool keyLogin;
    unsigned char status;  // of an unattended run that meets <Password>
  } cases[] = {
      {"sftp:// and no password", "sftp://h.example:2222", "", "", true, rsGoOn},
      {"in any letter case", " SFTP://h.example", "", "", true, rsGoOn},
      {"ftp:// still needs a password", "ftp://h.example", "", "", false, rsEndProgram},
      {"ftpes:// too", "ftpes://h.example", "", "", false, rsEndProgram},
      {"a stored password is used", "sftp://h.example", "pw", "", false, rsGoOn},
      {"a stored prompt is asked", "sftp://h.example", "<Password>", "", false, rsEndProgram},
      {"a /P password is used", "sftp://h.example", "", "given", false, rsGoOn},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    state.runMode = 'R';
    values.runAddress = c.address;
    Store().WriteString("Password", "My site", c.stored);
    aliases.SetStartupPassword(c.startup);
    StartRun();
    EXPECT_EQ(aliases.KeyLogin(), c.keyLogin) << c.what;
    const std::string line = Sub("<Password>");
    EXPECT_EQ(state.runStatus, c.status) << c.what;
    if (c.keyLogin) {
      EXPECT_EQ(line, "") << c.what;
      EXPECT_TRUE(dialogs.shown.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace ostrel::test
