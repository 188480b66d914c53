/*
 * Each loop retries a call cut short by a signal (EINTR) and otherwise stops at the first error,
 * handing its errno back instead of throwing.
 */
#include "platform/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "util/errors.h"

namespace ostrel {

void ThrowIo(const std::string& path, int err) {
  throw FileIoError("File Input/Output error: " + path + ": " + std::strerror(err));
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A short write moves data and size on by what went through: 10 of 30 bytes written leave 20
    // for the next call. Bytes written before a failure stay written.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int ReadAll(int fd, std::string& bytes) {
  // Sized once for a regular file; a pipe or a file that grows meanwhile
  // still reads to its end.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(bytes.size() + static_cast<std::size_t>(st.st_size));
  // Each read appends what it got to bytes, and only a read of 0 bytes ends the loop.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

int ReadWhole(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The read goes into a local string, so a failing read leaves the caller's bytes as they were;
  // they are replaced by a move only on success.
  std::string data;
  const int err = ReadAll(fd, data);
  ::close(fd);
  if (err == 0) bytes = std::move(data);
  return err;
}

}  // namespace ostrel
