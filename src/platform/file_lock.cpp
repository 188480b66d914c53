#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/file_wipe.h"

namespace ostrel {

FileLock::Result FileLock::TryLock(const std::string& path, bool create) {
  return Lock(path, create ? O_CREAT : 0);
}

FileLock::Result FileLock::CreateLocked(const std::string& path) {
  return Lock(path, O_CREAT | O_EXCL);
}

FileLock::Result FileLock::Lock(const std::string& path, int flags) {
  Release(false);
  const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
  if (fd < 0) return Result::Failed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !IsOwnRegularFile(st)) {
    close(fd);
    errno = EPERM;
    return Result::Failed;
  }
  int r;
  do {
    r = flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int err = errno;
    close(fd);
    errno = err;
    return err == EWOULDBLOCK ? Result::Busy : Result::Failed;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Written over the old record and then cut to its length, not emptied
  // first: a file emptied and written again is flushed to disk when it is
  // closed (the file system takes it for a file being replaced), which every
  // run would wait for. A reader never sees an empty record either.
  if (pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
    int ignored = ftruncate(fd, static_cast<off_t>(pid.size()));
    (void)ignored;
  }
  fd_ = fd;
  path_ = path;
  return Result::Locked;
}

void FileLock::Release(bool removeFile) {
  if (fd_ < 0) return;
  if (removeFile) {
    struct stat held {};
    struct stat now {};
    if (fstat(fd_, &held) == 0 && lstat(path_.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
      unlink(path_.c_str());
  }
  close(fd_);
  fd_ = -1;
  path_.clear();
}

pid_t LockRecordOwner(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[32] = {};
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  return static_cast<pid_t>(std::strtol(buf, nullptr, 10));
}

}  // namespace ostrel
