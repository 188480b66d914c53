// Whether a server is trusted, and the facts a person needs to decide it for
// themselves: what ostrel-ftp reports before it stops a run it does not
// trust, and what "ostrel-ftp --probe" prints for "ostrel --trust".
#pragma once

#include <optional>
#include <string>

#include "ftp-adapter/address.h"
#include "ftp-adapter/certificate_probe.h"

namespace ostrel_ftp {

enum class TrustState { Trusted, Unknown, Changed };

struct TrustFacts {
  bool hostKey = false;  // an SFTP host key; else a TLS certificate
  std::string host;
  int port = 0;
  std::optional<CertificateFacts> certificate;  // set for a certificate
  std::string keyType;                          // a host key's, "ED25519"
  std::string fingerprint;     // SHA-256: "AB:CD:..." for a certificate, "SHA256:..." for a key
  std::string oldFingerprint;  // what was trusted before, for Changed
  TrustState state = TrustState::Unknown;
  std::string reason;  // why it is not trusted; empty for Trusted
};

// Decides a certificate: a pin (the FTP ID's SHA-256, empty for none) that
// matches trusts it and one that differs never does, whatever CA signed it;
// without a pin, the SHA-1 exception of the store (TlsFingerprint, empty for
// none) or a CA the system trusts together with a matching name do.
TrustFacts DecideCertificate(const Address& address, const CertificateFacts& certificate,
                             const std::string& pin, const std::string& sha1Exception);

// The facts as "key=value" lines, one fact a line, for a program to read:
// kind, host, port, state, reason, fingerprint, old-fingerprint, and
// key-type or subject, issuer, valid-from, valid-until, name-matches.
std::string FactLines(const TrustFacts& facts);

// The facts for a person, one indented line each.
std::string FactText(const TrustFacts& facts);

// Says on standard error (and in the report file) that the server is not
// trusted and nothing was sent, with the facts and the command that trusts
// it ($OSTREL_TRUST_COMMAND, set by ostrel); writes FactLines to the file
// $OSTREL_TRUST_REPORT names, for the window's trust dialog.
void ReportUntrusted(const TrustFacts& facts);

}  // namespace ostrel_ftp
