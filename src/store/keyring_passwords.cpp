/*
 * Keeps, per FTP ID, a mark in its own section of the store saying that its password lives in the
 * desktop keyring, and moves [Password] values between the store and the keyring. Every keyring
 * entry is named by KeyringKeyOf from the store's resolved path and the FTP ID, so both moves and
 * ForgetKeyringPasswords reach the same entry. Both moves stop at the first keyring failure and
 * report the FTP ID and reason in PasswordMove.
 */
#include "store/keyring_passwords.h"

#include <filesystem>
#include <system_error>

namespace ostrel {

bool PasswordInKeyring(const TIniFile& store, const std::string& ftpId) {
  return store.ReadBool(kKeyringSection, ftpId, false);
}

// Clearing erases the key instead of writing false, so a section whose marks are all cleared ends
// empty and can be dropped by MovePasswordsFromKeyring.
void MarkPasswordInKeyring(TIniFile& store, const std::string& ftpId, bool inKeyring) {
  if (inKeyring)
    store.WriteBool(kKeyringSection, ftpId, true);
  else if (store.KeyExists(kKeyringSection, ftpId))
    store.EraseKey(kKeyringSection, ftpId);
}

KeyringKey KeyringKeyOf(const TIniFile& store, const std::string& ftpId) {
  // The same store reached by another relative name must find the same entry.
  std::error_code error;
  // Resolving "..", "." and links makes "./a/../s.ini" and "s.ini" name one entry; if that fails
  // the absolute path is tried, then the name as stored.
  std::filesystem::path path = std::filesystem::weakly_canonical(store.FileName(), error);
  if (error) path = std::filesystem::absolute(store.FileName(), error);
  return {error ? store.FileName() : path.string(), ftpId};
}

PasswordMove MovePasswordsToKeyring(TIniFile& store, PasswordKeyring& keyring) {
  PasswordMove move;
  // Only FTP IDs listed in [Addr] are walked, so a password under an ID without an address stays
  // in the store.
  for (const std::string& ftpId : store.ReadSection("Addr")) {
    const std::string password = store.ReadString("Password", ftpId, "");
    if (password.empty()) continue;
    move.failure = keyring.Store(KeyringKeyOf(store, ftpId), password);
    if (!move.failure.empty()) {
      move.failedFtpId = ftpId;
      break;
    }
    // The store's copy is erased only after the keyring took it, so a failure loses no password.
    store.EraseKey("Password", ftpId);
    MarkPasswordInKeyring(store, ftpId, true);
    move.moved.push_back(ftpId);
  }
  return move;
}

PasswordMove MovePasswordsFromKeyring(TIniFile& store, PasswordKeyring& keyring) {
  PasswordMove move;
  for (const std::string& ftpId : store.ReadSection(kKeyringSection)) {
    // A mark key that reads false is removed and not listed in moved.
    if (!PasswordInKeyring(store, ftpId)) {
      MarkPasswordInKeyring(store, ftpId, false);
      continue;
    }
    const KeyringKey key = KeyringKeyOf(store, ftpId);
    const KeyringAnswer answer = keyring.Lookup(key);
    move.failure = answer.failure;
    // A password typed into the store since the move wins over the kept one.
    if (move.failure.empty() && answer.found && store.ReadString("Password", ftpId, "").empty())
      store.WriteString("Password", ftpId, answer.password);
    // On failure the mark stays, so a later call can retry this FTP ID.
    if (!move.failure.empty()) {
      move.failedFtpId = ftpId;
      break;
    }
    MarkPasswordInKeyring(store, ftpId, false);
    move.moved.push_back(ftpId);
  }
  // The section goes only after a full walk that left no key in it.
  if (move.failure.empty() && store.SectionExists(kKeyringSection) &&
      store.ReadSection(kKeyringSection).empty())
    store.EraseSection(kKeyringSection);
  return move;
}

std::string ForgetKeyringPasswords(const TIniFile& store, PasswordKeyring& keyring,
                                   const std::vector<std::string>& ftpIds) {
  // Entries before a failing one are already removed when it returns.
  for (const std::string& ftpId : ftpIds)
    if (std::string failure = keyring.Clear(KeyringKeyOf(store, ftpId)); !failure.empty())
      return failure;
  return "";
}

}  // namespace ostrel
