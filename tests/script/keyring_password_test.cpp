// The run password of an FTP ID whose store keeps it in the desktop keyring.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "store/keyring_passwords.h"
#include "support/fake_keyring.h"

namespace ostrel::test {
namespace {

class KeyringRunPassword : public ScriptFixture {
 protected:
  KeyringRunPassword() { aliases.SetKeyring(keyring); }
  FakeKeyring keyring;
};

TEST_F(KeyringRunPassword, ComesFromTheKeyringOrEndsTheRunSayingWhy) {
  struct Case {
    const char* what;
    char runMode;
    const char* stored;       // [Password] of the FTP ID
    const char* held;         // the keyring's password, "" for none
    const char* unreachable;  // why the keyring cannot be reached
    const char* startup;      // /P or --password-file
    bool prepared;
    const char* runPassword;
    unsigned char status;
    const char* said;  // part of the one message shown, "" for none
    int lookups;
  } cases[] = {
      {"kept password", 'R', "", "k3pt", "", "", true, "k3pt", rsGoOn, "", 1},
      {"no bus under a scheduler", 'R', "", "k3pt", "there is no session bus", "", false, "",
       rsEndProgram, "this run cannot reach the keyring: there is no session bus", 1},
      {"the ways out are named", 'B', "", "k3pt", "locked", "", false, "", rsEndProgram,
       "ostrel --password-file=FILE, or start the run from a systemd user service", 1},
      {"from the window the window stays", ' ', "", "k3pt", "locked", "", false, "", rsKeepWindow,
       "FTP ID \"My site\" is kept in the desktop keyring", 1},
      {"the keyring holds none", 'R', "", "", "", "", false, "", rsEndProgram,
       "holds none for it.\rNothing was sent", 1},
      // The ways out: a password given for the run never asks the keyring.
      {"/P or a password file", 'R', "", "", "there is no session bus", "given", true, "given",
       rsGoOn, "", 0},
      {"a password typed into the store since", 'R', "typed", "k3pt", "", "", true, "typed", rsGoOn,
       "", 0},
  };
  for (const Case& c : cases) {
    keyring = FakeKeyring{};
    dialogs.shown.clear();
    state.runMode = c.runMode;
    Store().WriteString("Password", "My site", c.stored);
    MarkPasswordInKeyring(Store(), "My site", true);
    if (*c.held) keyring.Store(KeyringKeyOf(Store(), "My site"), c.held);
    keyring.unreachable = c.unreachable;
    aliases.SetStartupPassword(c.startup);
    state.runStatus = rsGoOn;
    EXPECT_EQ(aliases.PrepareRunPassword("My site"), c.prepared) << c.what;
    EXPECT_EQ(values.runPassword, c.runPassword) << c.what;
    EXPECT_EQ(state.runStatus, c.status) << c.what;
    EXPECT_EQ(keyring.lookups, c.lookups) << c.what;
    if (*c.said) {
      ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
      EXPECT_NE(dialogs.shown[0].text.find(c.said), std::string::npos)
          << c.what << ": " << dialogs.shown[0].text;
    } else {
      EXPECT_TRUE(dialogs.shown.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace ostrel::test
