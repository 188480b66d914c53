// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same directory, are synced, and replace the old
// file by rename. Injectable so that tests can simulate a full disk.
#pragma once

#include <sys/types.h>

#include <string>

namespace ostrel {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Replaces path with bytes. A new file gets newMode; an existing file keeps
  // its permissions. Throws FileIoError (with errno's text) on any failure, in
  // which case the previous file is untouched.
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

// Reads a whole file; returns false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);
bool DirectoryWritable(const std::string& dir);
// Creates dir and its parents with mode (default 0700); returns false on failure.
bool MakeDirectories(const std::string& dir, mode_t mode = 0700);

}  // namespace ostrel
