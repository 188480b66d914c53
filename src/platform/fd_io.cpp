#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace ostrel
