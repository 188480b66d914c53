// Where Ostrel finds and keeps its files on Linux. Every directory returned
// ends in '/'. Nothing here lower-cases a path: Linux names are case-sensitive.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

struct ProgramPaths {
  std::string programFile;  // real path of the running executable
  std::string programDir;   // its directory
  std::string currentDir;   // the working directory
  std::string configDir;    // $XDG_CONFIG_HOME/ostrel/ or ~/.config/ostrel/
  std::string systemDir;    // /etc/ostrel/
  std::string stateDir;     // $XDG_STATE_HOME/ostrel/ or ~/.local/state/ostrel/
  std::string runtimeDir;   // $XDG_RUNTIME_DIR/ostrel/, or "" without that variable
  std::string tempDir;      // $TMPDIR or /tmp/

  // Reads the running process's environment.
  static ProgramPaths FromProcess();

  // Where a new store is created: the program directory when it is
  // writable, else the per-user config directory, which is then created
  // (mode 0700, with its missing parents) when missing.
  std::string HomeDir() const;

  // The user's own folder for scripts, which hold passwords: runtimeDir when
  // it is (or can be made) a folder of this user's that only they may enter,
  // else stateDir, made so (mode 0700) when missing. Never the program
  // directory, whoever may write there.
  std::string ScriptDir() const;
};

// The name of the default script file in ScriptDir(); a ScriptFile alias
// without a folder names a file there too.
inline constexpr const char* kDefaultScriptName = "ostrel.spt";

// Makes dir (with missing parents, mode 0700) when missing and checks that it
// is a folder of this user's, not a link, that nobody else may enter (its
// group and other bits are taken away when they are set). False otherwise.
bool MakePrivateFolder(const std::string& dir);

// Ensures a trailing '/'; an empty directory (the working one) stays empty.
std::string WithSlash(const std::string& dir);
// Directory part of a path including its final '/', or "" when it has none.
std::string DirectoryOf(const std::string& path);
// File name part after the last '/'.
std::string FileNameOf(const std::string& path);
// The path with its extension (from the last '.' of the file name) replaced by
// ext, which brings its own dot (".spt"); a name without one gets ext appended.
// A leading dot marks a hidden file, not an extension.
// Full path of the first directory of the list (each entry ending in '/')
// that holds name, or "".
std::string FindOnSearchList(const std::string& name, const std::vector<std::string>& list);
std::string ChangeExtension(const std::string& path, const std::string& ext);

}  // namespace ostrel
