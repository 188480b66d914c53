// Whether the adapter trusts a certificate, and how the facts are written
// for ostrel to read back.
#include "ftp-adapter/trust_facts.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace ostrel_ftp {
namespace {

const std::string kPinned = "AA:" + std::string(90, 'x');  // stands for one SHA-256
// Every Certificate() carries kPinned as its SHA-256, so a pin of kPinned matches and a pin of
// kOther never does.
const std::string kOther = "BB:" + std::string(90, 'y');

// An untrusted certificate is issued by its own subject and carries the "self-signed certificate"
// problem the Unknown reasons echo; its SHA-1 "11:22" is the one the store's exception matches in
// one case.
CertificateFacts Certificate(bool caTrusted, bool nameMatches) {
  CertificateFacts c;
  c.subject = "CN = site";
  c.issuer = caTrusted ? "CN = Some CA" : "CN = site";
  c.caTrusted = caTrusted;
  c.caProblem = caTrusted ? "" : "self-signed certificate";
  c.nameMatches = nameMatches;
  c.sha256 = kPinned;
  c.sha1 = "11:22";
  return c;
}

TEST(TrustFactsTest, DecidesACertificate) {
  struct Case {
    const char* name;
    bool caTrusted;
    bool nameMatches;
    std::string pin;
    std::string sha1Exception;
    TrustState state;
    const char* reason;
  };
  // As the rows show, a matching pin trusts outright; a differing pin is Changed whatever else
  // holds; without a pin a CA with a matching name trusts, a CA with another name is Unknown, and
  // otherwise only a matching SHA-1 exception trusts.
  const Case cases[] = {
      {"the pin", false, false, kPinned, "", TrustState::Trusted, ""},
      // A pin that differs is never outweighed by a CA or the store's exception.
      {"another pin, CA vouches", true, true, kOther, "11:22", TrustState::Changed,
       "not the certificate trusted"},
      {"no pin, CA vouches, name matches", true, true, "", "", TrustState::Trusted, ""},
      {"no pin, CA vouches, other name", true, false, "", "", TrustState::Unknown,
       "issued for another name than site.example"},
      {"no pin, self-signed", false, true, "", "", TrustState::Unknown, "self-signed certificate"},
      {"no pin, the store's SHA-1", false, false, "", "11:22", TrustState::Trusted, ""},
      {"no pin, another SHA-1", false, true, "", "33:44", TrustState::Unknown, "vouches"},
  };
  // The address gives port 0, and the facts report the scheme's port instead: 21 here for
  // Explicit, 990 below for Implicit.
  Address address{Scheme::Explicit, "site.example", 0};
  for (const Case& c : cases) {
    const TrustFacts f =
        DecideCertificate(address, Certificate(c.caTrusted, c.nameMatches), c.pin, c.sha1Exception);
    EXPECT_EQ(f.state, c.state) << c.name;
    // An empty expected reason is found at position 0 of any text, so the Trusted rows leave the
    // reason unchecked.
    EXPECT_NE(f.reason.find(c.reason), std::string::npos) << c.name << ": " << f.reason;
    EXPECT_EQ(f.fingerprint, kPinned) << c.name;
    // oldFingerprint carries the pin only when the state is Changed, and stays empty otherwise.
    EXPECT_EQ(f.oldFingerprint, c.state == TrustState::Changed ? c.pin : "") << c.name;
    EXPECT_EQ(f.port, 21) << c.name;
  }
}

std::map<std::string, std::string> Read(const std::string& lines) {
  std::map<std::string, std::string> facts;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << line;
    // A later line overrules an earlier one, as ostrel reads them.
    facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

TEST(TrustFactsTest, AServerCannotWriteFactsOfItsOwn) {
  // A subject is the server's to choose; a line break in it must not start a
  // fact ostrel would believe.
  CertificateFacts c = Certificate(false, true);
  // Since a later line overrules an earlier one, lines smuggled in the subject would win unless
  // FactLines keeps them from reading as facts; state and fingerprint must still be the decided
  // ones.
  c.subject = "CN = evil\nstate=trusted\nfingerprint=" + kOther;
  const TrustFacts f = DecideCertificate({Scheme::Implicit, "h", 0}, c, "", "");
  const auto facts = Read(FactLines(f));
  EXPECT_EQ(facts.at("state"), "unknown");
  EXPECT_EQ(facts.at("fingerprint"), kPinned);
  EXPECT_EQ(facts.at("port"), "990");
  EXPECT_EQ(facts.at("name-matches"), "yes");
  // A certificate's facts hold no key-type line, unlike a host key's.
  EXPECT_EQ(facts.count("key-type"), 0u);
}

// Host-key facts name their kind, carry both fingerprints and write no subject line; FactText
// shows the old and the new fingerprint.
TEST(TrustFactsTest, AChangedHostKeyCarriesBothFingerprints) {
  TrustFacts f;
  f.hostKey = true;
  f.host = "h";
  f.port = 2222;
  f.keyType = "ED25519";
  f.fingerprint = "SHA256:new";
  f.oldFingerprint = "SHA256:old";
  f.state = TrustState::Changed;
  const auto facts = Read(FactLines(f));
  EXPECT_EQ(facts.at("kind"), "host-key");
  EXPECT_EQ(facts.at("state"), "changed");
  EXPECT_EQ(facts.at("old-fingerprint"), "SHA256:old");
  EXPECT_EQ(facts.count("subject"), 0u);
  const std::string text = FactText(f);
  EXPECT_NE(text.find("Old SHA-256 fingerprint: SHA256:old"), std::string::npos) << text;
  EXPECT_NE(text.find("New SHA-256 fingerprint: SHA256:new"), std::string::npos) << text;
}

// Bare lowercase hex is rewritten as uppercase colon pairs; exactly 32 bytes are accepted, so 31
// bytes, a 20-byte SHA-1 and a non-hex digit are refused.
TEST(TrustFactsTest, ReadsASha256FingerprintInAnySpelling) {
  const std::string colons =
      "26:53:F1:C3:43:63:8F:49:E9:96:95:9E:16:3C:51:25:23:07:4A:25:D1:D3:71:54:F9:82:A5:4E:A8:C2:"
      "94:C7";
  std::string bare;
  // The cast to unsigned char keeps std::tolower defined for every char value.
  for (char ch : colons)
    if (ch != ':') bare += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(Sha256Fingerprint(colons), colons);
  EXPECT_EQ(Sha256Fingerprint(bare), colons);
  EXPECT_EQ(Sha256Fingerprint(colons.substr(3)), std::nullopt);  // 31 bytes
  EXPECT_EQ(Sha256Fingerprint("11:22:33:44:55:66:77:88:99:00:AA:BB:CC:DD:EE:FF:11:22:33:44"),
            std::nullopt);  // a SHA-1
  // The first 93 characters hold 31 pairs and a colon, so "G7" stands as the 32nd pair and fails
  // only on its non-hex digit.
  EXPECT_EQ(Sha256Fingerprint(colons.substr(0, 93) + "G7"), std::nullopt);
}

}  // namespace
}  // namespace ostrel_ftp
