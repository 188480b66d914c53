// The script file on disk. It holds the FTP password, so it is always a new
// file of ours, readable by its owner only, and wiping it overwrites what it
// held before the name is removed. A link or another user's file at its name
// is refused, never written through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Writes a script file line by line, each line ended by "\n" (Linux FTP
// clients take a CR as part of the command). The file is made new with
// CreatePrivateFile. Failures throw FileIoError.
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

// Makes path a new, empty file of mode 0600, created exclusively and never
// through a link; the open descriptor. A regular file of ours already there
// (a run that ended before wiping it) is wiped first. Throws FileIoError
// when a link, a non-file or another user's file is in its place, or when
// the file cannot be created.
int CreatePrivateFile(const std::string& path);

// Copies src to dst, made new with CreatePrivateFile. False on any failure.
bool CopyFileBytes(const std::string& src, const std::string& dst);

// The lines of a text file, split at "\n" with a trailing "\r" dropped (a file
// saved by another editor). Throws FileIoError when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// Overwrites the whole of a regular file of ours with blanks, forces that to
// disk and deletes the file. A link, a non-file or another user's file is
// left alone. False when nothing was wiped or any step failed; the name of
// our own file is removed even when the overwrite could not be done.
bool WipeFile(const std::string& path);

// The name for one run's own script beside configured: the same folder, stem
// and extension with six random characters between ("ostrel.k3Xq9Z.spt"),
// so that runs at the same time never share a script.
std::string UniqueScriptName(const std::string& configured);

// The run record beside a script: locked while a run uses the script.
std::string RunRecordName(const std::string& scriptFile);

// Wipes the scripts (and work copies) that runs which are gone left beside
// configured: those of UniqueScriptName's shape whose run record is no
// longer locked. Returns how many scripts were wiped.
int WipeLeftScripts(const std::string& configured);

}  // namespace ostrel
