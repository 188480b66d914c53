// SFTP servers are checked against known_hosts before lftp starts, so that an
// unknown host key gets a clear answer instead of ssh's bare "Host key
// verification failed.": at a terminal the key is shown and the user may
// accept it; without one (a scheduled run) the run stops and says how to
// accept it with ssh-keyscan.
#pragma once

#include <string>

#include "ftp-adapter/address.h"

namespace ostrel_ftp {

// How ssh names a server in known_hosts: "host", or "[host]:port" when the
// port is not 22.
std::string KnownHostsName(const Address& address);

enum class HostKeyCheck { Known, Accepted, Refused };

// Whether the host key of address is in knownHosts (or the system's
// /etc/ssh/ssh_known_hosts). When it is not and tty names a terminal, shows
// the server's key fingerprints there, asks, and appends the key to
// knownHosts (created 0600, its folder 0700) on "yes". Prints why on
// standard error when the result is Refused. Known when ssh-keygen is not
// installed: ssh itself still refuses an unknown key.
HostKeyCheck CheckHostKey(const Address& address, const std::string& knownHosts,
                          const std::string& tty);

}  // namespace ostrel_ftp
