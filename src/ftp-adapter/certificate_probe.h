// The server's TLS certificate, fetched by the adapter itself before lftp
// starts, so that whether to trust it is decided, and its facts are shown,
// while nothing but "AUTH TLS" has been sent: no user, no password.
#pragma once

#include <optional>
#include <string>

#include "ftp-adapter/address.h"

namespace ostrel_ftp {

struct CertificateFacts {
  std::string subject;  // one line, "CN = ..., O = ..."
  std::string issuer;
  std::string validFrom;  // as OpenSSL prints a time: "Dec 13 23:00:00 2026 GMT"
  std::string validUntil;
  bool nameMatches = false;  // the host (name or IP address) is one the certificate names
  bool caTrusted = false;    // its chain ends at a CA the system (or caFile) trusts, in date
  std::string caProblem;     // why not, in OpenSSL's words; empty when caTrusted
  std::string sha256;        // of the DER, "AB:CD:..." (32 bytes)
  std::string sha1;          // of the same DER (20 bytes), what lftp takes as an exception
};

// Connects to address (Explicit: reads the greeting, sends AUTH TLS, expects
// 234; Implicit: the handshake at once), takes the certificate and closes.
// caFile, when not empty, is trusted besides the system's CAs. Empty with
// error set when no certificate could be had (no connection, no TLS, a
// time-out of 30 s on any step): error then says what of the server, to
// follow "host:port " ("offers no TLS: ...").
std::optional<CertificateFacts> FetchCertificate(const Address& address, const std::string& caFile,
                                                 std::string& error);

// bytes as colon-separated upper-case hex pairs.
std::string HexPairs(const unsigned char* bytes, unsigned length);

// text, a SHA-256 fingerprint in hex with or without colons in either letter
// case, as HexPairs writes it; empty when it is not 64 hex digits.
std::optional<std::string> Sha256Fingerprint(const std::string& text);

}  // namespace ostrel_ftp
