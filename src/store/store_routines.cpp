#include "store/store_routines.h"

#include <utility>
#include <vector>

#include "store/certificate_pins.h"
#include "util/strbox.h"

namespace ostrel {

std::string FindKeyByValue(const TIniFile& store, const std::string& section,
                           const std::string& value, bool fallBack) {
  auto keys = store.ReadSection(section);
  for (const auto& key : keys)
    if (store.ReadString(section, key, "Error") == value) return key;
  if (fallBack && !keys.empty()) return keys.front();
  return "NotFound";
}

void EraseBackups(TIniFile& store) {
  // The saved addresses are no backup: they must outlive every run and the
  // close sequence's save until they are written back to [Addr].
  for (const auto& name : store.ReadSections())
    if (!name.empty() && name[0] == '~' && !SameText(name, "~~Addr")) store.EraseSection(name);
}

int SectionKeyCount(const TIniFile& store, const std::string& section) {
  if (!store.SectionExists(section)) return -1;
  return static_cast<int>(store.ReadSection(section).size());
}

bool HasIntegerValue(const TIniFile& store, const std::string& section, const std::string& key) {
  // Two different defaults: only a stored integer comes back the same twice.
  return store.ReadInteger(section, key, -1) != -1 || store.ReadInteger(section, key, -2) != -2;
}

bool CopySection(TIniFile& store, const std::string& source, const std::string& target) {
  if (!target.empty() && target[0] == '~' && !store.ReadSection(target).empty()) return true;
  auto keys = store.ReadSection(source);
  if (keys.empty()) return false;
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const auto& key : keys) values.push_back(store.ReadString(source, key, ""));
  store.EraseSection(target);
  for (std::size_t i = 0; i < keys.size(); ++i) store.WriteString(target, keys[i], values[i]);
  return true;
}

bool CopyOrRecaseSection(TIniFile& store, const std::string& source, const std::string& target) {
  if (!SameText(source, target)) return CopySection(store, source, target);
  // A work section left by a run that died would count as a backup that
  // already holds keys and be copied back instead of the source.
  static const std::string kWork = "~~";
  store.EraseSection(kWork);
  CopySection(store, source, kWork);
  bool copied = CopySection(store, kWork, target);
  store.EraseSection(kWork);
  return copied;
}

void DeleteKey(TIniFile& store, const std::string& section, const std::string& text, DeleteBy by) {
  auto keys = store.ReadSection(section);
  std::vector<std::pair<std::string, std::string>> kept;
  kept.reserve(keys.size());
  for (auto& key : keys) {
    std::string value = store.ReadString(section, key, "");
    bool drop = by == DeleteBy::Key ? SameText(key, text) : value == text;
    if (!drop) kept.emplace_back(std::move(key), std::move(value));
  }
  store.EraseSection(section);
  for (const auto& [key, value] : kept) store.WriteString(section, key, value);
}

void DeleteFtpId(TIniFile& store, const std::string& ftpId, bool alsoBackups, bool ftpBackupFlag) {
  for (const char* section : {"Addr", "Password", "FtpUserID"}) {
    DeleteKey(store, section, ftpId, DeleteBy::Key);
    if (alsoBackups && ftpBackupFlag)
      DeleteKey(store, std::string("~") + section, ftpId, DeleteBy::Key);
  }
  // A certificate trusted for a site that is gone must not be trusted for a
  // new FTP ID that happens to get its name.
  if (store.KeyExists(kCertificatePinsSection, ftpId))
    store.EraseKey(kCertificatePinsSection, ftpId);
}

void EnsureFtpEntries(TIniFile& store, const std::string& ftpId) {
  if (ftpId.empty()) return;  // an empty key would be a line "=" in the file
  for (const char* section : {"Addr", "FtpUserID", "Password"})
    if (!store.KeyExists(section, ftpId)) store.WriteString(section, ftpId, "");
}

std::optional<std::vector<std::string>> SaveUsers(TIniFile& store,
                                                  const std::vector<std::string>& users,
                                                  const std::string& currentUser,
                                                  bool readOnlyMode) {
  if (readOnlyMode) return std::nullopt;
  std::vector<std::string> items;
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& user : users) {
    items.push_back(Trim(user));
    if (!items.back().empty())
      entries.emplace_back(items.back(), items.back() == currentUser ? "1" : "0");
  }
  // A section that already says exactly this is left where it is: rewriting
  // it would move it to the end of the file and make every close a write.
  std::vector<std::pair<std::string, std::string>> stored;
  for (const auto& key : store.ReadSection("Users"))
    stored.emplace_back(key, store.ReadString("Users", key, ""));
  // One user is current, whoever else saved the store meanwhile.
  store.KeepOneMark("Users", "1", "0");
  if (stored != entries) {
    store.EraseSection("Users");
    for (const auto& [user, value] : entries) store.WriteString("Users", user, value);
  }
  return items;
}

}  // namespace ostrel
