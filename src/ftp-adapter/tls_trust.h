// The store's own trust for TLS servers, handed to ostrel-ftp by ostrel in
// OSTREL_TLS_CA_FILE and OSTREL_TLS_FINGERPRINT ([Options] TlsCaFile and
// TlsFingerprint): one CA file trusted besides the system's, and one
// certificate fingerprint for a self-signed server.
#pragma once

#include <optional>
#include <string>

namespace ostrel_ftp {

// text as lftp writes a SHA-1 fingerprint ("AB:CD:...", 20 bytes), from hex
// digits with or without colons in either letter case; empty when text is not
// 40 hex digits (a SHA-256 fingerprint, say).
std::optional<std::string> Sha1Fingerprint(const std::string& text);

// A CA bundle for lftp: the system's certificates, then caFile's. lftp takes
// one file, and naming caFile alone would stop trusting every other server.
// Written 0600 under $TMPDIR; the caller removes it. Empty with error set
// when caFile cannot be read or holds no certificate.
std::string MakeCaBundle(const std::string& caFile, std::string& error);

}  // namespace ostrel_ftp
