// What trusts a server for this run, from the environment ostrel sets, and
// the check of one server against it: its certificate (ftpes://, ftps://) or
// its host key (sftp://), fetched without logging in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ftp-adapter/address.h"
#include "ftp-adapter/trust_facts.h"

namespace ostrel_ftp {

struct TrustSettings {
  std::string pin;            // OSTREL_TRUST_PIN: the FTP ID's certificate, SHA-256 "AB:CD:..."
  std::string sha1Exception;  // OSTREL_TLS_FINGERPRINT ([Options] TlsFingerprint)
  std::string caFile;         // OSTREL_TLS_CA_FILE ([Options] TlsCaFile)
  // Where ssh looks for host keys: ~/.ssh/known_hosts, Ostrel's own file
  // (OSTREL_KNOWN_HOSTS, else known_hosts in Ostrel's configuration
  // folder), the system's.
  std::vector<std::string> knownFiles;
  std::string ownKnownHosts;  // Ostrel's own, where trusted keys go
};

// The settings; false with error set when a fingerprint is not one.
bool ReadTrustSettings(TrustSettings& settings, std::string& error);

// The facts of the server at address and whether it is trusted; empty with
// error set when they could not be had.
std::optional<TrustFacts> CheckServer(const Address& address, const TrustSettings& settings,
                                      std::string& error);

}  // namespace ostrel_ftp
