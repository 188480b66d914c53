// What an FTP ID trusts, as the FTP ID page shows it under the grid: the
// certificate pinned for it in the store, or for an sftp:// address the host
// key Ostrel's own known_hosts holds for its host and port. Forgetting it
// makes the next run show the server's certificate or key and ask again.
#pragma once

#include <string>

#include "store/ini_file.h"

namespace ostrel {

enum class PinKind { None, Certificate, HostKey };

struct FtpIdPin {
  PinKind kind = PinKind::None;
  std::string text;     // the caption, then the fingerprint on a line of its own
  std::string sshName;  // for a host key: the name known_hosts holds it under
};

// How ssh names the server of an sftp:// address in known_hosts: "host", or
// "[host]:port" when the port is not 22; empty for any other address.
std::string SshKnownHostsName(const std::string& address);

// The pin of ftpId in store; a host key is looked up in knownHostsFile. A
// certificate pin counts first: it is the FTP ID's own, whatever its
// address says now.
FtpIdPin FindPin(const TIniFile& store, const std::string& ftpId,
                 const std::string& knownHostsFile);

// Takes pin away: a certificate's key leaves the store's section (the store
// reaches the disk at the end of the operation, like every Setup edit), a
// host key leaves knownHostsFile only. False with error set when it could
// not.
bool ForgetPin(TIniFile& store, const std::string& ftpId, const FtpIdPin& pin,
               const std::string& knownHostsFile, std::string& error);

}  // namespace ostrel
