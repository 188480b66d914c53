// Wiping a file that held a password: its bytes are overwritten and forced to
// disk before the name goes, so the password does not linger in freed blocks.
// Bytes the file system has not yet given blocks to have never been on disk,
// and need no forcing.
// Only a regular file owned by this user is touched, and a symbolic link is
// never followed, so a wipe can never blank a file Ostrel did not write.
// Uses only async-signal-safe calls (and ioctl, a plain system call too): the
// stop-signal handler wipes with it.
#pragma once

#include <sys/stat.h>

namespace ostrel {

// Overwrites path with blanks, fsyncs it unless none of it was ever on disk,
// and removes the name. With expected
// set, only the file with that device and inode is touched. False when the
// path is missing, is a link or not a regular file, belongs to someone else,
// or any step failed; the name of our own file is removed even when the
// overwrite could not be done.
bool WipeOwnFile(const char* path, const struct stat* expected = nullptr);

// Whether st describes a regular file that this user owns.
bool IsOwnRegularFile(const struct stat& st);

}  // namespace ostrel
