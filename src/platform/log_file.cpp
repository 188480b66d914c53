#include "platform/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"
#include "platform/file_writer.h"
#include "platform/paths.h"

namespace ostrel {

void FileLogAppender::Append(const std::string& file, const std::string& headerIfNew,
                             const std::string& entry) {
  const std::string dir = DirectoryOf(file);
  if (!dir.empty() && !MakeDirectories(dir, 0700)) ThrowIo(file, errno);

  // O_EXCL tells a file made now from one that was there, without a race
  // between the test and the creation.
  std::string bytes;
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    bytes = headerIfNew;
  } else if (errno == EEXIST) {
    fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) ThrowIo(file, errno);

  bytes += entry;
  if (const int err = WriteAll(fd, bytes.data(), bytes.size()); err != 0) {
    ::close(fd);
    ThrowIo(file, err);
  }
  if (::close(fd) != 0) ThrowIo(file, errno);
}

LogAppender& DefaultLogAppender() {
  static FileLogAppender appender;
  return appender;
}

}  // namespace ostrel
