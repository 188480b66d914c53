// Moving a store's passwords into the desktop keyring and back, and the mark
// the store keeps instead of the password.
#include "store/keyring_passwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_test_fixture.h"
#include "support/fake_keyring.h"

namespace ostrel::test {
namespace {

class KeyringPasswords : public IniFileTest {
 protected:
  // "A=pa B= C=(none)": each FTP ID of [Addr] with its [Password] value,
  // "(none)" for a missing key.
  std::string Passwords() {
    std::string text;
    for (const std::string& id : ini_->ReadSection("Addr")) {
      const auto value = ini_->Find("Password", id);
      text += (text.empty() ? "" : " ") + id + "=" + (value ? *value : "(none)");
    }
    return text;
  }
  std::string Marks() {
    std::string text;
    for (const std::string& id : ini_->ReadSection("Addr"))
      if (PasswordInKeyring(*ini_, id)) text += (text.empty() ? "" : " ") + id;
    return text;
  }

  FakeKeyring keyring;
};

constexpr const char* kThreeSites =
    "[Addr]\nA=a.example\nB=b.example\nC=c.example\n"
    "[Password]\nA=pa\nB=\n";

TEST_F(KeyringPasswords, MovingInKeepsOnlyMarks) {
  struct Case {
    const char* what;
    const char* store;
    const char* refuses;
    const char* passwords;  // what the store keeps after the move
    const char* marks;
    std::vector<std::string> moved;
    const char* failedAt;
  } cases[] = {
      {"a password moves; an empty or missing one is left alone",
       kThreeSites,
       "",
       "A=(none) B= C=(none)",
       "A",
       {"A"},
       ""},
      {"a refused password stays, and so do those after it",
       "[Addr]\nA=x\nB=x\nC=x\n[Password]\nA=pa\nB=pb\nC=pc\n",
       "B",
       "A=(none) B=pb C=pc",
       "A",
       {"A"},
       "B"},
      // The mark's own text is no password and a password is no mark.
      {"a password that reads like the mark is a password",
       "[Addr]\nA=x\n[Password]\nA=1\n[PasswordInKeyring]\n",
       "",
       "A=(none)",
       "A",
       {"A"},
       ""},
  };
  for (const Case& c : cases) {
    keyring = FakeKeyring{};
    keyring.refuses = c.refuses;
    Open(c.store);
    const PasswordMove move = MovePasswordsToKeyring(*ini_, keyring);
    EXPECT_EQ(Passwords(), c.passwords) << c.what;
    EXPECT_EQ(Marks(), c.marks) << c.what;
    EXPECT_EQ(move.moved, c.moved) << c.what;
    EXPECT_EQ(move.failedFtpId, c.failedAt) << c.what;
    EXPECT_EQ(move.failure.empty(), std::string(c.failedAt).empty()) << c.what;
    // What was moved is in the keyring, under this store's path.
    for (const std::string& id : c.moved) {
      EXPECT_NE(keyring.Held(id), "(none)") << c.what;
      EXPECT_EQ(keyring.entries.begin()->first.first, Path()) << c.what;
    }
    // What the next start of the program reads.
    Reopen();
    EXPECT_EQ(Marks(), c.marks) << c.what << " (after a restart)";
  }
}

TEST_F(KeyringPasswords, MovingOutBringsPasswordsBack) {
  struct Case {
    const char* what;
    const char* store;
    const char* held;         // the keyring's password of A, "" for none
    const char* unreachable;  // why the keyring cannot be reached
    const char* passwords;
    const char* marks;
    const char* failedAt;
  } cases[] = {
      {"the kept password returns", "[Addr]\nA=x\n[PasswordInKeyring]\nA=1\n", "pa", "", "A=pa", "",
       ""},
      {"a mark without an entry is dropped", "[Addr]\nA=x\n[PasswordInKeyring]\nA=1\n", "", "",
       "A=(none)", "", ""},
      {"a password typed since the move wins",
       "[Addr]\nA=x\n[Password]\nA=typed\n[PasswordInKeyring]\nA=1\n", "pa", "", "A=typed", "", ""},
      {"an unreachable keyring keeps the mark", "[Addr]\nA=x\n[PasswordInKeyring]\nA=1\n", "pa",
       "there is no session bus", "A=(none)", "A", "A"},
  };
  for (const Case& c : cases) {
    keyring = FakeKeyring{};
    Open(c.store);
    if (*c.held) keyring.Store(KeyringKeyOf(*ini_, "A"), c.held);
    keyring.unreachable = c.unreachable;
    const PasswordMove move = MovePasswordsFromKeyring(*ini_, keyring);
    EXPECT_EQ(Passwords(), c.passwords) << c.what;
    EXPECT_EQ(Marks(), c.marks) << c.what;
    EXPECT_EQ(move.failedFtpId, c.failedAt) << c.what;
    EXPECT_EQ(move.failure, c.unreachable) << c.what;
    // The entry stays until the store with the password is on disk.
    if (*c.held) {
      EXPECT_EQ(keyring.Held("A"), c.held) << c.what;
    }
    keyring.unreachable.clear();
    EXPECT_EQ(ForgetKeyringPasswords(*ini_, keyring, move.moved), "") << c.what;
    EXPECT_EQ(keyring.Held("A"), move.moved.empty() && *c.held ? c.held : "(none)") << c.what;
    // No empty section is left behind once every mark is gone.
    EXPECT_EQ(ini_->SectionExists(kKeyringSection), std::string(c.marks) != "") << c.what;
  }
}

TEST_F(KeyringPasswords, InAndOutAgainLeavesThePasswordsAsTheyWere) {
  Open(kThreeSites);
  const std::string before = Passwords();
  ASSERT_EQ(MovePasswordsToKeyring(*ini_, keyring).failure, "");
  Reopen();
  const PasswordMove out = MovePasswordsFromKeyring(*ini_, keyring);
  ASSERT_EQ(out.failure, "");
  EXPECT_EQ(out.moved, std::vector<std::string>{"A"});
  EXPECT_EQ(Passwords(), before);
}

TEST_F(KeyringPasswords, TheEntryNamesTheStoreByItsAbsolutePath) {
  Open(kThreeSites);
  const KeyringKey key = KeyringKeyOf(*ini_, "A");
  EXPECT_EQ(key.store.front(), '/');
  EXPECT_EQ(key.store, Path());
  EXPECT_EQ(KeyringFtpId("My SITE"), "my site");
}

}  // namespace
}  // namespace ostrel::test
