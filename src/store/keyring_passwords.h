// Which FTP IDs keep their password in the desktop keyring, and moving a
// store's passwords there and back.
//
// The mark is a key of its own section, never a value of [Password]: a real
// password, whatever its text, cannot be taken for it, and a program that
// knows nothing of the keyring finds no password under [Password] and asks
// for one, instead of sending a made-up text to the server.
#pragma once

#include <string>
#include <vector>

#include "platform/password_keyring.h"
#include "store/ini_file.h"

namespace ostrel {

inline constexpr const char* kKeyringSection = "PasswordInKeyring";

bool PasswordInKeyring(const TIniFile& store, const std::string& ftpId);
void MarkPasswordInKeyring(TIniFile& store, const std::string& ftpId, bool inKeyring);
// The keyring entry of ftpId for this store, named by its absolute path.
KeyringKey KeyringKeyOf(const TIniFile& store, const std::string& ftpId);

struct PasswordMove {
  std::vector<std::string> moved;  // FTP IDs whose password moved, in store order
  std::string failedFtpId;         // where the move stopped; empty when it went through
  std::string failure;             // why it stopped
};

// Every non-empty [Password] of an FTP ID goes to the keyring, and the store
// keeps only the mark. Stops at the first password the keyring does not
// take; that one and the rest stay in the store as they were.
PasswordMove MovePasswordsToKeyring(TIniFile& store, PasswordKeyring& keyring);
// Every marked FTP ID's password comes back to [Password] and loses its
// mark; moved lists them all. Stops at the first the keyring cannot give. A
// mark whose entry the keyring no longer holds is dropped, as there is
// nothing to bring back. The keyring entries stay until
// ForgetKeyringPasswords, called once the store has reached the disk, so
// that a failed write loses no password.
PasswordMove MovePasswordsFromKeyring(TIniFile& store, PasswordKeyring& keyring);
// Removes the keyring entries of ftpIds; "" or why one could not be removed.
std::string ForgetKeyringPasswords(const TIniFile& store, PasswordKeyring& keyring,
                                   const std::vector<std::string>& ftpIds);

}  // namespace ostrel
