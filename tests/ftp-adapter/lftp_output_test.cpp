// What lftp's messages tell, and its URLs with the password taken out.
#include "ftp-adapter/lftp_output.h"

#include <gtest/gtest.h>

#include "ftp-adapter/address.h"
#include "ftp-adapter/tls_trust.h"

namespace ostrel_ftp {
namespace {

TEST(LftpOutputTest, FailureKinds) {
  struct Case {
    const char* line;
    LftpFailure kind;
  };
  // The lines lftp 4.9 prints, as met against pyftpdlib and OpenSSH.
  const Case cases[] = {
      {"cd: Login failed: 530 Authentication failed.", LftpFailure::Login},
      {"cd: Login failed: Login incorrect", LftpFailure::Login},
      {"cd: Fatal error: Certificate verification: The certificate is NOT trusted. The "
       "certificate issuer is unknown.  (BD:FF:AE)",
       LftpFailure::Certificate},
      {"ls: Fatal error: Certificate verification: certificate common name doesn't match "
       "requested host name",
       LftpFailure::Certificate},
      {"cd: Fatal error: Host key verification failed.", LftpFailure::HostKey},
      // A key login that ssh could not make without asking.
      {"cd: Fatal error: max-retries exceeded (ann@127.0.0.1: Permission denied "
       "(publickey,password).)",
       LftpFailure::KeyLogin},
      {"put: report.txt: /srv/report.txt: Permission denied", LftpFailure::LocalFile},
      {"cd: Login failed: ftp:ssl-force is set and server does not support or allow SSL",
       LftpFailure::NoTls},
      {"get: down.txt: /missing/dir/x: No such file or directory", LftpFailure::LocalFile},
      {"get: /tmp/full/big.bin: No space left on device", LftpFailure::LocalFile},
      {"get: down.txt: /ro/x: Read-only file system", LftpFailure::LocalFile},
      {"get: Access failed: 550 No such file or directory. (missing.txt)", LftpFailure::None},
      {"cd: Fatal error: max-retries exceeded (Connection refused)", LftpFailure::None},
      {"6 bytes transferred", LftpFailure::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyLftpLine(c.line), c.kind) << c.line;
}

TEST(LftpOutputTest, UrlsLoseTheirPassword) {
  struct Case {
    const char* line;
    const char* shown;
  };
  const Case cases[] = {
      {"sftp://ann:se%20cret@127.0.0.1:2222/home/ann", "sftp://ann@127.0.0.1:2222/home/ann"},
      {"ftp://d%20e%22m%27o:p%20%22a%27ss%5Cw;o&rd#$x%3Ey%7Cz!@127.0.0.1:2122/",
       "ftp://d%20e%22m%27o@127.0.0.1:2122/"},
      {"ftp://ann:pw@h", "ftp://ann@h"},
      {"ftp://ann@h:21/", "ftp://ann@h:21/"},
      {"ftp://h:21/pub", "ftp://h:21/pub"},
      {"ftp://h/mail@example.org", "ftp://h/mail@example.org"},
      {"from ftp://a:1@x/ to sftp://b:2@y/", "from ftp://a@x/ to sftp://b@y/"},
      {"no address here: a:b@c", "no address here: a:b@c"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutUrlPassword(c.line), c.shown) << c.line;
}

TEST(AddressTest, Forms) {
  struct Case {
    const char* text;
    bool valid;
    Scheme scheme;
    const char* host;
    int port;  // as PortOf gives it
  };
  const Case cases[] = {
      {"ftp.example.org", true, Scheme::Plain, "ftp.example.org", 21},
      {"ftp.example.org 2121", true, Scheme::Plain, "ftp.example.org", 2121},
      {" ftp://ftp.example.org:2121/ ", true, Scheme::Plain, "ftp.example.org", 2121},
      {"FTPES://h", true, Scheme::Explicit, "h", 21},
      {"ftps://h", true, Scheme::Implicit, "h", 990},
      {"sftp://h", true, Scheme::Sftp, "h", 22},
      {"sftp://[fe80::1]:2222", true, Scheme::Sftp, "fe80::1", 2222},
      {"ftp.example.org port", false, Scheme::Plain, "", 0},
      {"sftp://", false, Scheme::Plain, "", 0},
      {"sftp://h:", false, Scheme::Plain, "", 0},
      {"sftp://h:0", false, Scheme::Plain, "", 0},
      {"sftp://h/pub", false, Scheme::Plain, "", 0},
      {"sftp://ann:pw@h", false, Scheme::Plain, "", 0},
      {"ftpes://bob:PW@host", false, Scheme::Plain, "", 0},
      {"bob:PW@host", false, Scheme::Plain, "", 0},
      {"h 70000", false, Scheme::Plain, "", 0},
      {"h 65535", true, Scheme::Plain, "h", 65535},
      {"h 0", false, Scheme::Plain, "", 0},
      {"h 1", true, Scheme::Plain, "h", 1},
      {"-oProxyCommand=x", false, Scheme::Plain, "", 0},
      {"http://h", false, Scheme::Plain, "", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto a = ParseAddress(c.text, error);
    ASSERT_EQ(a.has_value(), c.valid) << c.text << ": " << error;
    if (!a) {
      EXPECT_NE(error, "") << c.text;
      // Whatever the address held, the message does not repeat a password.
      EXPECT_EQ(error.find("PW"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(a->scheme, c.scheme) << c.text;
    EXPECT_EQ(a->host, c.host) << c.text;
    EXPECT_EQ(PortOf(*a), c.port) << c.text;
  }
}

TEST(TlsTrustTest, Sha1FingerprintsInTheFormsPeopleCopy) {
  const std::string lftpForm = "BD:FF:AE:65:D6:3C:2E:64:0B:47:4D:9D:4B:C0:A9:4A:16:6F:AA:73";
  EXPECT_EQ(Sha1Fingerprint(lftpForm), lftpForm);
  EXPECT_EQ(Sha1Fingerprint("bdffae65d63c2e640b474d9d4bc0a94a166faa73"), lftpForm);
  EXPECT_EQ(Sha1Fingerprint(" bd:ff:ae:65:d6:3c:2e:64:0b:47:4d:9d:4b:c0:a9:4a:16:6f:aa:73 "),
            lftpForm);
  // SHA-256, too short, not hex: lftp could not match them.
  EXPECT_EQ(Sha1Fingerprint(lftpForm + ":00:11:22:33:44:55:66:77:88:99:AA:BB"), std::nullopt);
  EXPECT_EQ(Sha1Fingerprint("BD:FF"), std::nullopt);
  EXPECT_EQ(Sha1Fingerprint("ZZ" + lftpForm.substr(2)), std::nullopt);
}

}  // namespace
}  // namespace ostrel_ftp
