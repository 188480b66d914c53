// ostrel --trust=FTPID: what it asks, what it writes to the store, and what
// it refuses, with a probe that stands in for the server.
#include "startup/trust_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "store/certificate_pins.h"
#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

// kOld and kNew are two distinct fingerprints in the colon-separated form the command prints, 32
// pairs each. kOld starts out pinned for the FTP ID Other and, in one test, for Site as well.
const std::string kOld = "11:" + std::string("22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:") +
                         "11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00";
const std::string kNew = "AB:" + std::string("CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:") +
                         "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89";

// Answers as the adapter's --probe would, from facts set by the test.
struct FakeProbe : TrustProbe {
  // The text Probe returns, one key=value per line. An empty string stands for a probe that
  // reached nothing.
  std::string facts;
  std::vector<std::string> probedWith;  // the environment of the last probe
  std::vector<std::string> accepted;    // fingerprints handed to AcceptHostKey
  bool acceptWorks = true;
  // Keeps the environment it was given, so a test can check what the command passed to the
  // adapter, such as the pin the store already held.
  std::string Probe(const std::string&, const std::vector<std::string>& env) override {
    probedWith = env;
    return facts;
  }
  // Returns acceptWorks only after recording the fingerprint, so a test can make the adapter
  // refuse a key it was still handed.
  bool AcceptHostKey(const std::string&, const std::string& fingerprint,
                     const std::vector<std::string>&) override {
    accepted.push_back(fingerprint);
    return acceptWorks;
  }
};

// Builds a full certificate report in which only the state and the fingerprint vary between tests;
// every other fact is fixed.
std::string CertificateFacts(const std::string& state, const std::string& fingerprint) {
  return "kind=certificate\nhost=127.0.0.1\nport=990\nstate=" + state +
         "\nreason=no certificate authority this computer trusts vouches for it\nfingerprint=" +
         fingerprint + "\nsubject=CN = site\nissuer=CN = site\nvalid-from=a\nvalid-until=b\n" +
         "name-matches=yes\n";
}

class TrustCommandTest : public ::testing::Test {
 protected:
  // Rewrites the store on each call, and the loops below call SetUp() again so every case starts
  // from the same file. Site and Keys use schemes the command accepts, Plain and Empty have none,
  // and Other already holds a pin.
  void SetUp() override {
    dir.Write("store.ini",
              "[Addr]\nSite=ftpes://127.0.0.1:990\nKeys=sftp://127.0.0.1:2222\n"
              "Plain=127.0.0.1\nEmpty=\n[Certificate pins]\nOther=" +
                  kOld + "\n");
  }
  // Runs the command on the store file as it is on disk, typing answer.
  int Run(const std::string& id, bool yes, bool terminal, const std::string& answer = "") {
    // The store is opened anew from disk on each run, so nothing a previous run held in memory
    // carries over.
    TIniFile store(dir.File("store.ini"));
    std::istringstream in(answer);
    // Both streams are cleared so that each case's search in out and err sees only its own run.
    out.str("");
    err.str("");
    return TrustServer({id, yes}, store, probe, {in, out, err, terminal});
  }
  // Reads through a fresh TIniFile, so the check sees what TrustServer wrote to the file rather
  // than what it kept in memory. An absent pin reads as "".
  std::string PinOnDisk(const std::string& id) {
    return TIniFile(dir.File("store.ini")).ReadString(kCertificatePinsSection, id, "");
  }

  TempDir dir;
  FakeProbe probe;
  std::ostringstream out, err;
};

TEST_F(TrustCommandTest, AsksAndPinsOnlyOnYes) {
  struct Case {
    const char* name;
    bool yes;
    bool terminal;
    const char* answer;
    int status;
    bool pinned;
  };
  // Only --yes, or y or yes typed at a terminal (case and surrounding spaces ignored), pins. A
  // bare Enter, end of input, a longer word, or y typed with no terminal all refuse.
  const Case cases[] = {
      {"--yes", true, false, "", kTrustPinned, true},
      {"terminal, y", false, true, "y\n", kTrustPinned, true},
      {"terminal, YES", false, true, " YES \n", kTrustPinned, true},
      {"terminal, n", false, true, "n\n", kTrustRefused, false},
      {"terminal, Enter", false, true, "\n", kTrustRefused, false},
      {"terminal, end of input", false, true, "", kTrustRefused, false},
      {"terminal, yesterday", false, true, "yesterday\n", kTrustRefused, false},
      {"no terminal, no --yes", false, false, "y\n", kTrustRefused, false},
  };
  for (const Case& c : cases) {
    SetUp();
    probe.facts = CertificateFacts("unknown", kNew);
    EXPECT_EQ(Run("Site", c.yes, c.terminal, c.answer), c.status) << c.name;
    EXPECT_EQ(PinOnDisk("Site"), c.pinned ? kNew : "") << c.name;
    // The fingerprint is printed before the question in every case, the refusals included.
    EXPECT_NE(out.str().find("SHA-256 fingerprint: " + kNew), std::string::npos) << c.name;
    // Another FTP ID's pin stays whatever happens.
    EXPECT_EQ(PinOnDisk("Other"), kOld) << c.name;
  }
}

TEST_F(TrustCommandTest, AChangedCertificateShowsBothAndReplacesThePin) {
  dir.Write("store.ini", "[Addr]\nSite=ftps://127.0.0.1\n[Certificate pins]\nSite=" + kOld + "\n");
  probe.facts = CertificateFacts("changed", kNew) + "old-fingerprint=" + kOld + "\n";
  // The report carries old-fingerprint as well; the command prints both fingerprints, and --yes
  // replaces the pin without asking.
  EXPECT_EQ(Run("Site", true, false), kTrustPinned);
  EXPECT_NE(out.str().find("The server's certificate has changed."), std::string::npos);
  EXPECT_NE(out.str().find("Old SHA-256 fingerprint: " + kOld), std::string::npos);
  EXPECT_NE(out.str().find("New SHA-256 fingerprint: " + kNew), std::string::npos);
  EXPECT_EQ(PinOnDisk("Site"), kNew);
  // The probe judged the server against the pin the store held.
  EXPECT_NE(std::find(probe.probedWith.begin(), probe.probedWith.end(), "OSTREL_TRUST_PIN=" + kOld),
            probe.probedWith.end());
}

TEST_F(TrustCommandTest, ACertificateACaVouchesForIsPinnedAllTheSame) {
  // state=trusted does not skip pinning: the fingerprint is written just as it is for an unknown
  // certificate.
  probe.facts = CertificateFacts("trusted", kNew);
  EXPECT_EQ(Run("Site", true, false), kTrustPinned);
  EXPECT_EQ(PinOnDisk("Site"), kNew);
}

TEST_F(TrustCommandTest, AHostKeyGoesToTheAdapterNotToTheStore) {
  // An SSH host key's fingerprint goes to AcceptHostKey, and the certificate pins section gets
  // nothing for Keys.
  probe.facts =
      "kind=host-key\nhost=127.0.0.1\nport=2222\nstate=unknown\nreason=not known yet\n"
      "fingerprint=SHA256:abc\nkey-type=ED25519\n";
  EXPECT_EQ(Run("Keys", true, false), kTrustPinned);
  EXPECT_EQ(probe.accepted, std::vector<std::string>{"SHA256:abc"});
  EXPECT_EQ(PinOnDisk("Keys"), "");
  // When the adapter refuses the key, the command returns kTrustRefused even with --yes. The
  // second run adds a second entry to accepted, which is not checked.
  probe.acceptWorks = false;
  EXPECT_EQ(Run("Keys", true, false), kTrustRefused);
}

TEST_F(TrustCommandTest, WhatCannotBeTrusted) {
  struct Case {
    const char* id;
    const char* facts;
    int status;
    const char* says;
  };
  // The first three fail on the FTP ID itself: an unknown name, and addresses without an accepted
  // scheme, the empty one included. The last two get no fingerprint from the probe, either no
  // report at all or one without the line.
  const Case cases[] = {
      {"Nobody", "", kTrustBadFtpId, "there is no FTP ID \"Nobody\""},
      {"Plain", "", kTrustBadFtpId, "only ftpes://, ftps:// and sftp://"},
      {"Empty", "", kTrustBadFtpId, "only ftpes://, ftps:// and sftp://"},
      // The adapter could not reach the server (it said why itself).
      {"Site", "", kTrustRefused, "could not be checked; nothing was trusted"},
      {"Site", "kind=certificate\nstate=unknown\n", kTrustRefused, "could not be checked"},
  };
  for (const Case& c : cases) {
    SetUp();
    probe.facts = c.facts;
    EXPECT_EQ(Run(c.id, true, false), c.status) << c.id;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.id << ": " << err.str();
    EXPECT_EQ(PinOnDisk(c.id), "") << c.id;
  }
}

TEST(TrustOptionTest, TakesTheOptionsOutOfTheArguments) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> id;
    bool yes;
    std::vector<std::string> left;
    const char* error;
  };
  // TakeTrustOption removes --trust=NAME and --yes from args and leaves the rest in order. The
  // name is trimmed, so " My Site " becomes "My Site". On an error, args stays as given and no
  // request comes back.
  const Case cases[] = {
      {{"/I=a.ini", "--trust=Site", "--yes"}, "Site", true, {"/I=a.ini"}, ""},
      {{"--trust= My Site "}, "My Site", false, {}, ""},
      {{"/R", "/I=a.ini"}, std::nullopt, false, {"/R", "/I=a.ini"}, ""},
      {{"--trust="}, std::nullopt, false, {"--trust="}, "needs the name of an FTP ID"},
      {{"--trust"}, std::nullopt, false, {"--trust"}, "needs the name of an FTP ID"},
      {{"/R", "--yes"}, std::nullopt, false, {"/R", "--yes"}, "--yes goes with --trust"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::string error;
    const auto request = TakeTrustOption(args, error);
    EXPECT_EQ(request ? std::optional(request->ftpId) : std::nullopt, c.id) << c.args[0];
    if (request) {
      EXPECT_EQ(request->yes, c.yes) << c.args[0];
    }
    EXPECT_EQ(args, c.left) << c.args[0];
    // An empty c.error is found at position 0, so this check asserts something only in the cases
    // that expect a message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
  }
}

}  // namespace
}  // namespace ostrel::test
