#include "script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/errors.h"

namespace ostrel {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void ThrowIo(const std::string& path, int err) {
  throw FileIoError("File Input/Output error: " + path + ": " + std::strerror(err));
}

// Writes all bytes; false with errno set on failure.
bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int CreatePrivate(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

ScriptFileWriter::ScriptFileWriter(std::string path) : path_(std::move(path)) {
  fd_ = CreatePrivate(path_);
  if (fd_ < 0) ThrowIo(path_, errno);
}

ScriptFileWriter::~ScriptFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void ScriptFileWriter::WriteLine(std::string_view line) {
  buffer_.append(line);
  buffer_.push_back('\n');
  if (buffer_.size() >= kChunk) Drain();
}

void ScriptFileWriter::Drain() {
  if (fd_ < 0) ThrowIo(path_, EBADF);
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) ThrowIo(path_, errno);
  buffer_.clear();
}

void ScriptFileWriter::Close() {
  if (fd_ < 0) return;
  Drain();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIo(path_, errno);
}

bool CopyFileBytes(const std::string& src, const std::string& dst) {
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = CreatePrivate(dst);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[kChunk];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buf, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  return ::close(out) == 0 && ok;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowIo(path, errno);
  std::string text;
  char buf[kChunk];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      ThrowIo(path, err);
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

bool WipeFile(const std::string& path) {
  bool ok = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      // Overwrite in place, not truncate: truncating only frees the blocks
      // and leaves the password in them.
      const std::string blanks(kChunk, ' ');
      ok = true;
      for (off_t left = st.st_size; left > 0 && ok;) {
        std::size_t n = left < static_cast<off_t>(kChunk) ? static_cast<std::size_t>(left) : kChunk;
        ok = WriteAll(fd, blanks.data(), n);
        left -= static_cast<off_t>(n);
      }
      ok = ok && ::fsync(fd) == 0;
    }
    ok = (::close(fd) == 0) && ok;
  }
  return (::unlink(path.c_str()) == 0) && ok;
}

}  // namespace ostrel
