// The user's own SSH keys and ssh settings, for an SFTP login without a
// password. ssh looks for ~/.ssh in the passwd entry, not in $HOME: where the
// two differ (a run under another HOME, as a service or a test sets it), the
// files of $HOME/.ssh are named to ssh, or it would never see them.
#pragma once

#include <string>
#include <vector>

namespace ostrel_ftp {

struct SshIdentities {
  std::vector<std::string> keys;  // private keys $HOME/.ssh/id_*, by name
  std::string config;             // $HOME/.ssh/config, when there is one
};

// What to name to ssh for home: nothing when home's .ssh is the one ssh
// reads by itself (passwdHome's), or home is empty.
SshIdentities FindSshIdentities(const std::string& home, const std::string& passwdHome);

// The passwd entry's home of the user running this process, "" when unknown.
std::string PasswdHome();

}  // namespace ostrel_ftp
