// Store routines that work on sections as wholes, and on the three sections
// that make up the FTP IDs. They need no job index. None of them flushes:
// the operation that calls them writes the store once when it is done.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

// The first key whose value equals value exactly; with fallBack the first key
// of a section where none does; otherwise "NotFound".
std::string FindKeyByValue(const TIniFile& store, const std::string& section,
                           const std::string& value, bool fallBack);

// Erases every section whose name begins with "~", except the saved
// addresses "~~Addr", which only SavedAddress restore removes.
void EraseBackups(TIniFile& store);

// Number of keys; -1 when the section does not exist.
int SectionKeyCount(const TIniFile& store, const std::string& section);

// Whether the key's value reads as an integer (a missing key does not).
bool HasIntegerValue(const TIniFile& store, const std::string& section, const std::string& key);

// Copies every key of source, in order, into target after erasing target.
// A backup target (its name begins with "~") that already holds keys is left
// alone, so that it keeps the state before the first change: the result is
// then true. A source without keys leaves target alone and gives false.
bool CopySection(TIniFile& store, const std::string& source, const std::string& target);

// CopySection, and also a rename that changes only the letter case of the
// section name (a plain copy would erase the source it is reading from).
bool CopyOrRecaseSection(TIniFile& store, const std::string& source, const std::string& target);

enum class DeleteBy { Key, Value };

// Drops the entries whose key (ignoring case, as the file compares keys) or
// whose value (exactly) equals text, by erasing the section and writing the
// rest back in order; the section thereby moves to the end of the file.
void DeleteKey(TIniFile& store, const std::string& section, const std::string& text, DeleteBy by);

// Removes an FTP ID from [Addr], [Password] and [FtpUserID]; with alsoBackups
// (and once the FTP ID sections were backed up) from their "~" copies too.
// Its certificate pin goes as well.
void DeleteFtpId(TIniFile& store, const std::string& ftpId, bool alsoBackups, bool ftpBackupFlag);

// Gives the FTP ID an empty entry in each of [Addr], [FtpUserID] and
// [Password] that has no key for it.
void EnsureFtpEntries(TIniFile& store, const std::string& ftpId);

// Rewrites [Users] from the user IDs of the user ID box: every trimmed,
// non-empty one, "1" for the current user and "0" for the others. Returns
// the trimmed IDs, which the box then lists; nothing in Read Only mode, where
// neither the store nor the box changes.
std::optional<std::vector<std::string>> SaveUsers(TIniFile& store,
                                                  const std::vector<std::string>& users,
                                                  const std::string& currentUser,
                                                  bool readOnlyMode);

}  // namespace ostrel
