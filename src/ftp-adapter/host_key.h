// SFTP servers are checked against the known_hosts files before lftp starts,
// so that an unknown or changed host key stops the run with its facts shown
// and no password sent, instead of ssh's bare "Host key verification
// failed.". Keys a person trusted through Ostrel go to Ostrel's own
// known_hosts file; ~/.ssh/known_hosts and the system's keep counting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ftp-adapter/address.h"
#include "ftp-adapter/trust_facts.h"

namespace ostrel_ftp {

// How ssh names a server in known_hosts: "host", or "[host]:port" when the
// port is not 22.
std::string KnownHostsName(const Address& address);

// Fetches the server's host keys (ssh-keyscan: no login) and compares them
// with the keys knownFiles hold for it: Trusted when one of them is there,
// Changed when the files hold other keys for it, else Unknown. The facts
// name the one key ssh would be asked to trust (Ed25519 before ECDSA before
// RSA). Empty with error set when no key could be had or ssh-keygen is
// missing.
std::optional<TrustFacts> CheckHostKey(const Address& address,
                                       const std::vector<std::string>& knownFiles,
                                       std::string& error);

// Scans the server again and puts the key whose SHA-256 fingerprint is
// fingerprint into file (made 0600, its folder 0700), in place of what file
// held for that server. False with error set when the server no longer
// offers that key, or the file cannot be written.
bool AcceptHostKey(const Address& address, const std::string& fingerprint, const std::string& file,
                   std::string& error);

}  // namespace ostrel_ftp
