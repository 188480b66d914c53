// The desktop keyring (the Secret Service: GNOME Keyring, KWallet) as the
// place an FTP ID's password lives instead of the store. Each entry names
// Ostrel, the store's absolute path and the FTP ID, so that two stores with an
// FTP ID of the same name keep two passwords.
//
// A scheduled run has no desktop session and nobody to unlock anything: every
// call first checks that a session bus is there (never starting one) and that
// the keyring is unlocked (never asking to unlock it), and the call itself is
// bounded, so a keyring that does not answer fails the run instead of holding it.
#pragma once

#include <string>

namespace ostrel {

struct KeyringKey {
  std::string store;  // absolute path of the store file
  std::string ftpId;
};

struct KeyringAnswer {
  bool found = false;
  std::string password;
  std::string failure;  // why the keyring could not be asked; empty when it answered
};

class PasswordKeyring {
 public:
  virtual ~PasswordKeyring() = default;
  // found false with failure empty: the keyring answered and holds no password.
  virtual KeyringAnswer Lookup(const KeyringKey& key) = 0;
  // Returns "" or why the password was not stored.
  virtual std::string Store(const KeyringKey& key, const std::string& password) = 0;
  // Removes the entry; "" when it is gone (or was never there).
  virtual std::string Clear(const KeyringKey& key) = 0;
};

// The Secret Service on the user's session bus.
PasswordKeyring& DesktopKeyring();

// The keyring entry names FTP IDs without regard to letter case, as the store does.
std::string KeyringFtpId(const std::string& ftpId);

}  // namespace ostrel
