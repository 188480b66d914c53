#include "platform/file_wipe.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace ostrel {
namespace {

constexpr int kBlankSize = 8192;

// Filled once at load time: the signal handler must not build it.
struct Blanks {
  char bytes[kBlankSize];
  Blanks() {
    for (char& c : bytes) c = ' ';
  }
};
const Blanks kBlanks;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether none of the file's bytes has been written to disk yet: every extent
// still waits for its blocks (delayed allocation), as with a script written a
// moment ago. Such a file's old bytes exist only in memory, where the blanks
// have just replaced them, so forcing the blanks to disk protects nothing and
// costs a disk flush on every run. Anything else, or a file system that
// cannot say, counts as written.
bool NeverReachedDisk(int fd) {
  constexpr unsigned kExtents = 16;
  alignas(struct fiemap) unsigned char buffer[sizeof(struct fiemap) +
                                              kExtents * sizeof(struct fiemap_extent)] = {};
  auto* map = reinterpret_cast<struct fiemap*>(buffer);
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = kExtents;
  if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) return false;
  const unsigned n = map->fm_mapped_extents;
  if (n == 0 || n > kExtents || !(map->fm_extents[n - 1].fe_flags & FIEMAP_EXTENT_LAST))
    return false;
  for (unsigned i = 0; i < n; ++i) {
    if (!(map->fm_extents[i].fe_flags & FIEMAP_EXTENT_DELALLOC)) return false;
  }
  return true;
}

bool Overwrite(int fd, off_t size) {
  for (off_t left = size; left > 0;) {
    const size_t n = left < kBlankSize ? static_cast<size_t>(left) : kBlankSize;
    const ssize_t w = write(fd, kBlanks.bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    left -= w;
  }
  // Asked after the overwrite: from then on whatever reaches the disk is blank.
  return NeverReachedDisk(fd) || fsync(fd) == 0;
}

}  // namespace

bool IsOwnRegularFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool WipeOwnFile(const char* path, const struct stat* expected) {
  struct stat before {};
  if (lstat(path, &before) != 0 || !IsOwnRegularFile(before)) return false;
  if (expected && !SameFile(before, *expected)) return false;

  // Overwrite in place, not truncate: truncating only frees the blocks and
  // leaves the password in them. O_NOFOLLOW and the inode check close the gap
  // in which the name could be swapped for a link.
  bool ok = false;
  const int fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && SameFile(st, before)) ok = Overwrite(fd, st.st_size);
    ok = close(fd) == 0 && ok;
  }
  struct stat now {};
  if (lstat(path, &now) != 0 || !SameFile(now, before)) return false;
  return unlink(path) == 0 && ok;
}

}  // namespace ostrel
