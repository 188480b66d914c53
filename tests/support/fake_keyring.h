// A keyring in memory: entries by store and FTP ID (letter case folded as
// the desktop keyring does), and a switch that makes it unreachable or
// makes it refuse one FTP ID.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/password_keyring.h"

namespace ostrel::test {

class FakeKeyring : public PasswordKeyring {
 public:
  KeyringAnswer Lookup(const KeyringKey& key) override {
    ++lookups;
    if (!unreachable.empty()) return {false, "", unreachable};
    const auto at = entries.find(Index(key));
    return at == entries.end() ? KeyringAnswer{} : KeyringAnswer{true, at->second, ""};
  }
  std::string Store(const KeyringKey& key, const std::string& password) override {
    if (!unreachable.empty()) return unreachable;
    if (KeyringFtpId(key.ftpId) == KeyringFtpId(refuses)) return "refused";
    entries[Index(key)] = password;
    return "";
  }
  std::string Clear(const KeyringKey& key) override {
    if (!unreachable.empty()) return unreachable;
    entries.erase(Index(key));
    return "";
  }
  // The password kept for ftpId of any store, or "(none)".
  std::string Held(const std::string& ftpId) const {
    for (const auto& [index, password] : entries)
      if (index.second == KeyringFtpId(ftpId)) return password;
    return "(none)";
  }

  std::map<std::pair<std::string, std::string>, std::string> entries;
  std::string unreachable;  // the failure every call returns, when set
  std::string refuses;      // an FTP ID whose password is not taken
  int lookups = 0;

 private:
  static std::pair<std::string, std::string> Index(const KeyringKey& key) {
    return {key.store, KeyringFtpId(key.ftpId)};
  }
};

}  // namespace ostrel::test
