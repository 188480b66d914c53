// The pieces every file read and write shares: reading a descriptor or a
// file to its end, writing all of a buffer to a descriptor (short reads and
// writes and interrupted calls go on), and the one exception that reports a
// failed file call with errno's text. The routines return errno rather than
// throw, so that each caller keeps its own wording for the failure.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// Throws FileIoError "File Input/Output error: {path}: {strerror(err)}".
[[noreturn]] void ThrowIo(const std::string& path, int err);

// Writes size bytes from data to fd; returns 0, or the errno of the call that
// failed (the descriptor stays open either way).
int WriteAll(int fd, const char* data, std::size_t size);

// Appends what is left to read from fd to bytes, up to its end; returns 0, or
// the errno of the read that failed (bytes then hold what came before it; the
// descriptor stays open either way).
int ReadAll(int fd, std::string& bytes);

// Replaces bytes with the whole file at path; returns 0, or the errno of the
// open or read that failed, in which case bytes are left as they were.
int ReadWhole(const std::string& path, std::string& bytes);

}  // namespace ostrel
