// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same directory, are synced, and replace the old
// file by rename. Injectable so that tests can simulate a full disk.
//
// Beside them, what lets several processes share one file: a stamp that tells
// whether the file changed since it was last seen, an exclusive lock for the
// time of a read-merge-write, and the removal of temporary files whose writer
// was killed.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

namespace ostrel {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Replaces path with bytes. A new file gets newMode; an existing file keeps
  // its permissions. An existing file this user may not write is refused
  // (the rename would otherwise replace it whatever its mode). Throws
  // FileIoError (with errno's text) on any failure, in which case the
  // previous file is untouched.
  virtual void WriteWhole(const std::string& path, const std::string& bytes,
                          mode_t newMode = 0600) = 0;
};

class AtomicFileWriter : public FileWriter {
 public:
  void WriteWhole(const std::string& path, const std::string& bytes,
                  mode_t newMode = 0600) override;
};

// The process-wide default writer.
FileWriter& DefaultFileWriter();

// The temporary files of AtomicFileWriter are named ".NAME.PID.XXXXXX" beside
// NAME. Removes those of path whose writing process no longer runs (killed
// mid-write: they are whole or partial copies of the file, passwords
// included). Files of running writers, of other users and any other name
// are left alone.
void RemoveDeadWritersTemporaryFiles(const std::string& path);

// What tells one version of a file from another without reading it. A
// rewrite by rename gives a new inode, an in-place edit a new size or time.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  // Nanoseconds since the epoch: a rewrite within one second still shows.
  long long modifiedNs = 0;
  long long changedNs = 0;
  bool operator==(const FileStamp& other) const;
};

// Holds the file it was last synced with open, so that its inode number
// cannot be given to a later file while we compare stamps: a rewrite always
// shows as a change.
class FilePin {
 public:
  FilePin() = default;
  ~FilePin();
  FilePin(const FilePin&) = delete;
  FilePin& operator=(const FilePin&) = delete;
  FilePin& operator=(FilePin&& other) noexcept;
  // Pins the file now at path (nothing when it does not exist) and stamps it.
  void Pin(const std::string& path);
  // Pins an open descriptor of the file (taken over).
  void Pin(int fd);
  const FileStamp& Stamp() const { return stamp_; }

 private:
  int fd_ = -1;
  FileStamp stamp_;
};

FileStamp StampOf(const std::string& path);

// An exclusive lock that every writer of path takes for its read-merge-write,
// so that two of them never interleave. The lock is on the file's directory:
// each write replaces the file, so a lock on the file itself would stop
// guarding the moment the new file is renamed in, while its writer still has
// to note which file it wrote (another writer could slip in between and have
// its file taken for ours). Best effort: where no lock can be taken (no read
// permission on the directory), the write goes on without.
class StoreWriteLock {
 public:
  explicit StoreWriteLock(const std::string& path);
  ~StoreWriteLock();
  StoreWriteLock(const StoreWriteLock&) = delete;
  StoreWriteLock& operator=(const StoreWriteLock&) = delete;

 private:
  int fd_ = -1;
};

// Reads a whole file; returns false when it does not exist or cannot be read.
// ReadWhole (platform/fd_io.h) is the same read for callers that report why.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);
bool DirectoryWritable(const std::string& dir);
// Creates dir and its parents with mode (default 0700); returns false on failure.
bool MakeDirectories(const std::string& dir, mode_t mode = 0700);

}  // namespace ostrel
