#include "record/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Read at a time from the end: some dozens of records.
constexpr off_t kTailChunk = 64 * 1024;

}  // namespace

RunLogRead ReadRunLogTail(const std::string& path, size_t count) {
  RunLogRead read;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) read.error = errno;
    return read;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    read.error = errno;
    close(fd);
    return read;
  }
  off_t pos = st.st_size;
  // The bytes from pos on that are not taken apart yet: the end of a line
  // whose start is further back, or nothing.
  std::string rest;
  while (read.records.size() < count && (pos > 0 || !rest.empty())) {
    if (pos > 0) {
      const off_t chunk = std::min(kTailChunk, pos);
      std::string bytes(static_cast<size_t>(chunk), '\0');
      ssize_t got;
      do {
        got = pread(fd, bytes.data(), bytes.size(), pos - chunk);
      } while (got < 0 && errno == EINTR);
      if (got != chunk) {
        read.error = got < 0 ? errno : EIO;
        break;
      }
      pos -= chunk;
      rest = bytes + rest;
    }
    // Every line after the first line break is whole; at the start of the
    // file the first one is too.
    size_t start = 0;
    if (pos > 0) {
      const size_t eol = rest.find('\n');
      if (eol == std::string::npos) continue;
      start = eol + 1;
    }
    size_t end = rest.size();
    while (end > start && read.records.size() < count) {
      const size_t from = rest.rfind('\n', end - 1);
      const size_t lineStart = from == std::string::npos || from < start ? start : from + 1;
      const std::string_view line(rest.data() + lineStart, end - lineStart);
      if (!line.empty()) {
        if (auto record = ParseRecordLine(line)) {
          read.records.push_back(std::move(*record));
          read.lines.emplace_back(line);
        } else {
          ++read.damagedLines;
        }
      }
      end = lineStart > start ? lineStart - 1 : start;
    }
    rest.erase(start);
  }
  close(fd);
  std::reverse(read.records.begin(), read.records.end());
  std::reverse(read.lines.begin(), read.lines.end());
  return read;
}

}  // namespace ostrel
