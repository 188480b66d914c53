// The certificate each FTP ID trusts, by the SHA-256 fingerprint of its DER
// bytes ("AB:CD:..."), in the store's [Certificate pins] section under the
// FTP ID's name. A run reads it from the file itself, not from the store
// opened at start-up, so that a certificate trusted by another instance
// (or by "ostrel --trust") meanwhile counts for the next run.
#pragma once

#include <string>

#include "store/ini_file.h"

namespace ostrel {

inline constexpr char kCertificatePinsSection[] = "Certificate pins";

// The FTP ID's pin in store's file as it is on disk now, empty for none;
// store's own when the file cannot be read or is not there (a store not yet
// saved).
std::string ReadCertificatePin(const TIniFile& store, const std::string& ftpId);

// Trusts the certificate with that fingerprint for ftpId in store (not yet
// flushed), in place of any other.
void PinCertificate(TIniFile& store, const std::string& ftpId, const std::string& fingerprint);

}  // namespace ostrel
