// Whole-file replacement by temporary file, fsync and rename, so that a crash
// or a full disk leaves either the old file or the new one, never a mix.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"
#include "util/errors.h"

namespace ostrel {
namespace {

[[noreturn]] void ThrowIo(const std::string& path, int err) {
  throw FileIoError("File Input/Output error: " + path + ": " + std::strerror(err));
}

// Writes every byte; returns 0 or the errno of the failure.
int WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A symbolic link is followed so that the link itself survives the rewrite.
std::string RealTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf) == nullptr) return path;
  return buf;
}

// The directory holding the file is synced so that the rename itself is
// durable. This is best effort: the new file is already in place, and
// reporting a failure now would wrongly say the old one was kept.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void AtomicFileWriter::WriteWhole(const std::string& path, const std::string& bytes,
                                  mode_t newMode) {
  const std::string target = RealTarget(path);
  std::string dir = DirectoryOf(target);
  if (dir.empty()) dir = "./";

  struct stat old {};
  bool exists = ::stat(target.c_str(), &old) == 0;
  mode_t mode = exists ? (old.st_mode & 07777) : newMode;

  std::string pattern = dir + "." + FileNameOf(target) + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowIo(path, errno);

  int err = WriteAll(fd, bytes);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
  // Keeping the owner only works for root; for anyone else the file is
  // theirs already, so a refusal here is not an error.
  if (err == 0 && exists) (void)!::fchown(fd, old.st_uid, old.st_gid);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.data(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.data());
    ThrowIo(path, err);
  }
  SyncDirectory(dir);
}

FileWriter& DefaultFileWriter() {
  static AtomicFileWriter writer;
  return writer;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryWritable(const std::string& dir) {
  const std::string d = dir.empty() ? "." : dir;
  struct stat st {};
  return ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(d.c_str(), W_OK | X_OK) == 0;
}

bool MakeDirectories(const std::string& dir, mode_t mode) {
  if (dir.empty()) return true;
  // Each prefix ending before a '/' is made in turn; ones that exist are fine.
  for (std::size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
    std::string part = dir.substr(0, at);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), mode) != 0 &&
        errno != EEXIST) {
      return false;
    }
    if (at == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

}  // namespace ostrel
