// An advisory lock (flock) on a small record file, held while a run uses its
// script. The kernel drops the lock when the process ends however it ends, so
// a record whose lock can be taken belongs to a run that is gone.
#pragma once

#include <sys/types.h>

#include <string>

namespace ostrel {

class FileLock {
 public:
  enum class Result { Locked, Busy, Failed };

  FileLock() = default;
  ~FileLock() { Release(false); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (with create, making it 0600 when missing; never through a link)
  // and locks path without waiting, then writes this process's id into it.
  // Busy when another process holds the lock, Failed (errno kept) when the
  // file cannot be opened or is not a regular file of ours.
  Result TryLock(const std::string& path, bool create);
  // The same for a record that must be new: Failed with EEXIST when it exists.
  Result CreateLocked(const std::string& path);
  // Drops the lock; with removeFile the record goes first (only while it is
  // still the file that was locked).
  void Release(bool removeFile);

  bool Held() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  Result Lock(const std::string& path, int flags);

  int fd_ = -1;
  std::string path_;
};

// The process id written into a lock record, or 0.
pid_t LockRecordOwner(const std::string& path);

}  // namespace ostrel
