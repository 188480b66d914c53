// Stand-in until the platform's atomic writer lands: enough for the store to
// link and to save for real (temporary file, fsync, rename). The platform
// branch's file replaces this one whole.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/errors.h"

namespace ostrel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw FileIoError(path + ": " + std::strerror(error));
}

}  // namespace

void AtomicFileWriter::WriteWhole(const std::string& path, const std::string& bytes,
                                  mode_t newMode) {
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newMode;
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail(path, errno);
  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(path, error);
  };
  if (::fchmod(fd, mode) != 0) abandon(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    Fail(path, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    Fail(path, error);
  }
}

FileWriter& DefaultFileWriter() {
  static AtomicFileWriter writer;
  return writer;
}

}  // namespace ostrel
