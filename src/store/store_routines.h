// Store routines that work on sections as wholes.
#pragma once

#include <string>

#include "store/ini_file.h"
#include "ui/controls.h"

namespace ostrel {

// The first key whose value equals value exactly; with fallBack the first key
// of a section where none does; otherwise "NotFound".
std::string FindKeyByValue(const TIniFile& store, const std::string& section,
                           const std::string& value, bool fallBack);

// Erases every section whose name begins with "~".
void EraseBackups(TIniFile& store);

// Number of keys; -1 when the section does not exist.
int SectionKeyCount(const TIniFile& store, const std::string& section);

// Rewrites [Users] from the user ID box: every trimmed, non-empty item, "1"
// for the current user and "0" for the others; the box then selects the
// current user. Does nothing in Read Only mode.
void SaveUsers(TIniFile& store, ComboBox& users, const std::string& currentUser, bool readOnlyMode);

}  // namespace ostrel
