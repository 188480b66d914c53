// Whole-file replacement by temporary file, fsync and rename, so that a crash
// or a full disk leaves either the old file or the new one, never a mix.
#include "platform/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/fd_io.h"
#include "platform/paths.h"
#include "util/errors.h"

namespace ostrel {
namespace {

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

std::string DirectoryOrDot(const std::string& path) {
  std::string dir = DirectoryOf(path);
  return dir.empty() ? "./" : dir;
}

// The temporary name of a writer: ".NAME.PID." before mkstemp's six
// characters, so that a later start can tell whether its writer still runs.
std::string TemporaryPrefix(const std::string& target) { return "." + FileNameOf(target) + "."; }

// The PID of a temporary file name's writer when rest (the name after the
// prefix) is "PID.XXXXXX" as AtomicFileWriter makes it; 0 for anything else.
pid_t WriterOf(std::string_view rest) {
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot > 9 || rest.size() != dot + 7) return 0;
  pid_t pid = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  for (char c : rest.substr(dot + 1)) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return 0;
  }
  return pid;
}

int LockExclusive(int fd) {
  int rc;
  while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  return rc;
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
  // The rename needs only the directory's permission: without this check a
  // file protected from this user would be replaced, and become theirs.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) ThrowIo(path, errno);

  std::string pattern = dir + TemporaryPrefix(target) + std::to_string(::getpid()) + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowIo(path, errno);

  int err = WriteAll(fd, bytes.data(), bytes.size());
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

void RemoveDeadWritersTemporaryFiles(const std::string& path) {
  const std::string target = RealTarget(path);
  const std::string prefix = TemporaryPrefix(target);
  DIR* d = ::opendir(DirectoryOrDot(target).c_str());
  if (!d) return;
  const uid_t me = ::geteuid();
  const pid_t self = ::getpid();
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(prefix)) continue;
    const pid_t writer = WriterOf(name.substr(prefix.size()));
    if (writer <= 0 || writer == self) continue;
    // EPERM means it runs as another user: still alive.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != me)
      continue;
    ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

namespace {
FileStamp StampOfStat(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  s.changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return s;
}
}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
  if (exists != o.exists) return false;
  return !exists || (device == o.device && inode == o.inode && size == o.size &&
                     modifiedNs == o.modifiedNs && changedNs == o.changedNs);
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? StampOfStat(st) : FileStamp{};
}

FilePin::~FilePin() {
  if (fd_ >= 0) ::close(fd_);
}

FilePin& FilePin::operator=(FilePin&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    stamp_ = other.stamp_;
    other.fd_ = -1;
    other.stamp_ = FileStamp{};
  }
  return *this;
}

void FilePin::Pin(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  struct stat st {};
  stamp_ = fd >= 0 && ::fstat(fd, &st) == 0 ? StampOfStat(st) : FileStamp{};
}

void FilePin::Pin(const std::string& path) {
  // Only regular files are pinned: opening a FIFO or a device has effects.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Pin(-1);
    return;
  }
  Pin(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

StoreWriteLock::StoreWriteLock(const std::string& path) {
  int fd = ::open(DirectoryOrDot(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (LockExclusive(fd) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

StoreWriteLock::~StoreWriteLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

FileWriter& DefaultFileWriter() {
  static AtomicFileWriter writer;
  return writer;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  return ReadWhole(path, bytes) == 0;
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
