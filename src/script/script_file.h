// The script file on disk. It holds the FTP password, so it is created
// readable by its owner only, and wiping it overwrites what it held before the
// name is removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Writes a script file line by line, each line ended by "\n" (Linux FTP
// clients take a CR as part of the command). A new file gets mode 0600; an
// existing one is truncated and keeps its mode. Failures throw FileIoError.
class ScriptFileWriter {
 public:
  explicit ScriptFileWriter(std::string path);
  ~ScriptFileWriter();
  ScriptFileWriter(const ScriptFileWriter&) = delete;
  ScriptFileWriter& operator=(const ScriptFileWriter&) = delete;

  void WriteLine(std::string_view line);
  // Writes what is buffered and closes the file.
  void Close();

 private:
  void Drain();

  std::string path_;
  int fd_ = -1;
  std::string buffer_;
};

// Copies src over dst (created with mode 0600 when new). False on any failure.
bool CopyFileBytes(const std::string& src, const std::string& dst);

// The lines of a text file, split at "\n" with a trailing "\r" dropped (a file
// saved by another editor). Throws FileIoError when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// Overwrites the whole of a regular file with blanks, forces that to disk and
// deletes the file. False when any step failed; the name is removed even when
// the overwrite could not be done.
bool WipeFile(const std::string& path);

}  // namespace ostrel
