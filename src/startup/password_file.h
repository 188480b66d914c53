// --password-file=FILE: the run's password from the first line of a file, for
// scheduled runs, since /P= shows the password to every user of the machine
// in the process list. Like ssh with a private key, a file that its group or
// other users may read is refused: the password would be no safer there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The longest first line a password file may have.
inline constexpr std::size_t kMaxPasswordBytes = 4096;

// Takes every --password-file=FILE out of args (the last one counts) and
// returns the password: the file's first line without its line end, read
// no further than that. Empty with error set ("ostrel: ...\n") when the
// file cannot be read, is not a regular file, belongs to another user, is
// readable by group or others, holds nothing on its first line, or a first
// line longer than kMaxPasswordBytes or with a CR inside.
std::optional<std::string> TakePasswordFileOption(std::vector<std::string>& args,
                                                  std::string& error);

// The password of path as TakePasswordFileOption reads it.
std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& error);

}  // namespace ostrel
