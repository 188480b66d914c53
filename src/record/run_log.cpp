#include "record/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"

namespace ostrel {

int AppendRunRecord(const std::string& path, const std::string& line) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ssize_t written;
  do {
    written = write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  int err = written < 0 ? errno : 0;
  if (written >= 0 && static_cast<size_t>(written) < line.size()) {
    // Only the end of the file can be taken back: when another run has
    // appended since, the part stays and readers skip it as a damaged line.
    err = ENOSPC;
    const off_t ourEnd = lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (ourEnd >= written && fstat(fd, &st) == 0 && st.st_size == ourEnd)
      if (ftruncate(fd, ourEnd - written) != 0) err = errno;
  }
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

RunLogRead ReadRunLog(const std::string& path) {
  RunLogRead read;
  std::string bytes;
  if (int err = ReadWhole(path, bytes); err != 0) {
    if (err != ENOENT) read.error = err;
    return read;
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    if (!line.empty()) {
      if (auto record = ParseRecordLine(line)) {
        read.records.push_back(std::move(*record));
        read.lines.emplace_back(line);
      } else
        ++read.damagedLines;
    }
    start = end + 1;
  }
  return read;
}

}  // namespace ostrel
