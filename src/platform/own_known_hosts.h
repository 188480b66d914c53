// Ostrel's own known_hosts file, where host keys a person trusted through
// Ostrel go (never ~/.ssh/known_hosts, which belongs to the person's ssh).
// ssh-keygen reads and edits it, so hashed lines are found and removed as
// ssh itself would.
#pragma once

#include <string>

namespace ostrel {

// $OSTREL_KNOWN_HOSTS, else ostrel/known_hosts under $XDG_CONFIG_HOME or
// ~/.config: the same file the adapter names to ssh.
std::string OwnKnownHostsFile();

// The key file holds for sshName ("host", or "[host]:port"), as "ED25519
// SHA256:..." ; empty when it holds none, the file is not there or
// ssh-keygen is missing.
std::string KnownHostKey(const std::string& file, const std::string& sshName);

// Takes every key for sshName out of file, which keeps its mode (0600) and
// leaves no copy of the old lines behind. False with error set when it could
// not.
bool ForgetHostKey(const std::string& file, const std::string& sshName, std::string& error);

}  // namespace ostrel
