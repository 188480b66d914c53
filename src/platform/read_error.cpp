#include "platform/read_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ostrel {

int ReadError(const std::string& path) {
  // Never waits: a FIFO put in the file's place must not hold the caller.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  char byte;
  int err = ::read(fd, &byte, 1) < 0 ? errno : EIO;
  ::close(fd);
  return err;
}

}  // namespace ostrel
