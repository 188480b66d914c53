// Error codes of a failed program start and the message that names them.
// The codes are those the rest of the program knows from the older program-start
// results (2 file not found, 3 path not found, 8 out of memory, 11 bad format);
// any other operating-system error is carried as 1000 + errno.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// errno of a failed start as a start error code: ENOENT 2, ENOTDIR 3,
// EACCES and EPERM 5, ENOMEM 8, ENOEXEC 11, any other e as 1000 + e.
int StartErrorCode(int err);

// "No association for specified file": no program opens the document.
inline constexpr int kNoAssociation = 31;

// "Error {code} running {name}: {text}" for a failed start of command, where
// name is the program's file name (without directory, parameters or a leading
// shell call). Codes up to 31 take their text from the fixed table; codes from
// 1000 up carry errno and take strerror's text; any other code gives "".
std::string StartErrorText(std::string_view command, int code);

}  // namespace ostrel
