// The user state file "ftp_user.ini": where a Read Only user's choices live,
// since such a user may not change the shared store. Six lines, always
// written whole:
//   [Options] / CurUser= / CurScript= / MainForm= / EditForm= / RunJob=
#pragma once

#include <string>

#include "platform/file_writer.h"
#include "store/session.h"

namespace ostrel {

constexpr const char* kUserStateFileName = "ftp_user.ini";

// Reads the recognised lines (exact, case-sensitive prefixes) into values.
// Returns false when the file cannot be opened or read.
bool ReadUserStateFile(const std::string& path, RememberedUserState& values);

// The file's six lines, each ending in '\n'.
std::string UserStateText(const RememberedUserState& values);

// Writes the file whole (mode 0600 when new). Throws FileIoError on failure.
void WriteUserStateFile(const std::string& path, const RememberedUserState& values,
                        FileWriter& writer);

// "NoChg" marks a remembered placement that did not change while Ostrel ran.
constexpr const char* kNoChange = "NoChg";
bool IsUnchangedMark(const std::string& placement);
std::string WithoutUnchangedMark(const std::string& placement);

}  // namespace ostrel
