// The two pieces every file write shares: writing all of a buffer to a
// descriptor (short writes and interrupted calls go on), and the one
// exception that reports a failed file call with errno's text.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// Throws FileIoError "File Input/Output error: {path}: {strerror(err)}".
[[noreturn]] void ThrowIo(const std::string& path, int err);

// Writes size bytes from data to fd; returns 0, or the errno of the call that
// failed (the descriptor stays open either way).
int WriteAll(int fd, const char* data, std::size_t size);

}  // namespace ostrel
