/*
 * Finds the private keys and config file in $HOME/.ssh that must be named to ssh, and nothing when
 * that folder is the one ssh already reads through the passwd entry's home.
 */
#include "ftp-adapter/ssh_identities.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ostrel_ftp {

namespace fs = std::filesystem;

SshIdentities FindSshIdentities(const std::string& home, const std::string& passwdHome) {
  SshIdentities found;
  if (home.empty()) return found;
  std::error_code error;
  const fs::path dir = fs::path(home) / ".ssh";
  // equivalent compares the folders themselves, so a link to the same .ssh also counts as the one
  // ssh reads.
  if (!passwdHome.empty() && fs::equivalent(dir, fs::path(passwdHome) / ".ssh", error))
    return found;
  for (fs::directory_iterator at(dir, error), end; !error && at != end; at.increment(error)) {
    const std::string name = at->path().filename().string();
    // Only regular files named id_* count, and their ".pub" halves are left out.
    if (name.starts_with("id_") && !name.ends_with(".pub") && at->is_regular_file(error))
      found.keys.push_back(at->path().string());
  }
  // Sorted so that keys are named in the same order on every run.
  std::sort(found.keys.begin(), found.keys.end());
  if (fs::is_regular_file(dir / "config", error)) found.config = (dir / "config").string();
  return found;
}

std::string PasswdHome() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace ostrel_ftp
