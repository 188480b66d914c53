// What a run tells the adapter about trusting its FTP ID's server: the pin as
// the store file holds it now, and a command that works when pasted.
#include "script/trust_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/certificate_pins.h"
#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

bool Has(const std::vector<std::string>& env, const std::string& setting) {
  return std::find(env.begin(), env.end(), setting) != env.end();
}

std::optional<std::string> PinIn(const std::vector<std::string>& env) {
  for (const std::string& s : env)
    if (s.starts_with("OSTREL_TRUST_PIN=")) return s.substr(17);
  return std::nullopt;
}

TEST(TrustEnvironmentTest, ThePinIsReadFromTheFileAtEachRun) {
  TempDir dir;
  dir.Write("store.ini", "[Addr]\nSite=ftpes://h\n[Certificate pins]\nSite=AA:01\n");
  TIniFile running(dir.File("store.ini"));  // this instance, opened at start-up
  EXPECT_EQ(PinIn(TrustEnvironment(running, "Site", "")), "AA:01");
  {
    // Another instance (or ostrel --trust) trusts a new certificate.
    TIniFile other(dir.File("store.ini"));
    PinCertificate(other, "site", "BB:02");
    other.Flush();
  }
  EXPECT_EQ(PinIn(TrustEnvironment(running, "Site", "")), "BB:02");
  {
    TIniFile other(dir.File("store.ini"));
    other.EraseKey(kCertificatePinsSection, "Site");
    other.Flush();
  }
  // Forgotten elsewhere: this instance's memory of it does not count.
  EXPECT_EQ(PinIn(TrustEnvironment(running, "Site", "")), std::nullopt);
}

TEST(TrustEnvironmentTest, AStoreNotYetOnDiskHasItsOwnPin) {
  TempDir dir;
  TIniFile fresh(dir.File("new.ini"));
  PinCertificate(fresh, "Site", "CC:03");
  EXPECT_EQ(PinIn(TrustEnvironment(fresh, "Site", "")), "CC:03");
  EXPECT_EQ(PinIn(TrustEnvironment(fresh, "Other", "")), std::nullopt);
}

TEST(TrustEnvironmentTest, TheCommandNamesTheStoreAndSurvivesAShell) {
  struct Case {
    const char* id;
    const char* store;
    const char* command;
  };
  const Case cases[] = {
      {"Site", "/home/u/ostrel.ini", "ostrel --trust=Site /I=/home/u/ostrel.ini"},
      {"My Site", "/home/u/my stores/a.ini",
       "ostrel '--trust=My Site' '/I=/home/u/my stores/a.ini'"},
      {"it's", "/s.ini", "ostrel '--trust=it'\\''s' /I=/s.ini"},
      {"$(rm -rf ~)", "/s.ini", "ostrel '--trust=$(rm -rf ~)' /I=/s.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrustCommand(c.id, c.store), c.command) << c.id;
  TempDir dir;
  TIniFile store(dir.File("s.ini"));
  const auto env = TrustEnvironment(store, "Site", "/run/report");
  EXPECT_TRUE(Has(env, "OSTREL_TRUST_COMMAND=" + TrustCommand("Site", dir.File("s.ini"))));
  EXPECT_TRUE(Has(env, "OSTREL_TRUST_REPORT=/run/report"));
}

}  // namespace
}  // namespace ostrel::test
