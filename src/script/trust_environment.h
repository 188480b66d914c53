// What ostrel-ftp is told about trusting the server of the run's FTP ID:
// the certificate pinned for it, read from the store file as it is now, and
// the command that trusts the server, which the adapter names when it stops
// a run for an unknown or changed certificate or host key.
#pragma once

#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

// "ostrel --trust=FTPID /I=STORE", each word quoted for a shell when it
// needs to be: the store is named, so that the command trusts the server for
// the same store as the run whatever the default store is.
std::string TrustCommand(const std::string& ftpId, const std::string& storeFile);

// OSTREL_TRUST_PIN (when the FTP ID has a pin), OSTREL_TRUST_COMMAND and,
// when reportFile is not empty, OSTREL_TRUST_REPORT: where the adapter
// writes the facts of a server it does not trust.
std::vector<std::string> TrustEnvironment(const TIniFile& store, const std::string& ftpId,
                                          const std::string& reportFile);

}  // namespace ostrel
