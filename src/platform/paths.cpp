// Program, working, per-user and temporary directories, read from the process
// and its environment. Paths are kept exactly as the system gives them.
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/file_writer.h"

namespace ostrel {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string UserHome() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // cron and systemd may start us without HOME; the password database knows.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return "/";
}

// An XDG base directory: the variable when it holds an absolute path (the
// XDG rules say relative ones are to be ignored), else the default under home.
std::string XdgDir(const char* variable, const char* underHome) {
  std::string v = Env(variable);
  if (!v.empty() && v.front() == '/') return WithSlash(v);
  return WithSlash(UserHome()) + underHome;
}

std::string ExecutablePath() {
  char buf[PATH_MAX];
  if (::realpath("/proc/self/exe", buf)) return buf;
  return {};
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "./";
    buf.resize(buf.size() * 2);
  }
  return WithSlash(buf.data());
}

}  // namespace

ProgramPaths ProgramPaths::FromProcess() {
  ProgramPaths p;
  p.programFile = ExecutablePath();
  p.programDir = DirectoryOf(p.programFile);
  p.currentDir = CurrentDirectory();
  p.configDir = XdgDir("XDG_CONFIG_HOME", ".config/") + "ostrel/";
  p.systemDir = "/etc/ostrel/";
  p.stateDir = XdgDir("XDG_STATE_HOME", ".local/state/") + "ostrel/";
  // The XDG rules ignore a relative value, as for the other variables.
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/') p.runtimeDir = WithSlash(runtime) + "ostrel/";
  std::string tmp = Env("TMPDIR");
  p.tempDir = WithSlash(tmp.empty() ? "/tmp" : tmp);
  return p;
}

std::string ProgramPaths::HomeDir() const {
  if (!programDir.empty() && DirectoryWritable(programDir)) return programDir;
  // A fresh account has no ~/.config/ostrel yet, and every caller is about to
  // create a file there. A failure shows up as that file's write error, which
  // names the file.
  if (!configDir.empty()) MakeDirectories(configDir, 0700);
  return configDir;
}

std::string ProgramPaths::ScriptDir() const {
  if (!runtimeDir.empty() && MakePrivateFolder(runtimeDir)) return runtimeDir;
  // A failure shows up as the script's own write error, which names the file.
  MakePrivateFolder(stateDir);
  return stateDir;
}

bool MakePrivateFolder(const std::string& dir) {
  if (dir.empty() || !MakeDirectories(dir, 0700)) return false;
  struct stat st {};
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), st.st_mode & 0700) != 0) return false;
  return true;
}

std::string WithSlash(const std::string& dir) {
  // An empty directory stays empty: it means the working directory, and "/"
  // would mean the root.
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + '/';
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangeExtension(const std::string& path, const std::string& ext) {
  std::size_t nameStart = path.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  // A dot that begins the name marks a hidden file, not an extension.
  if (dot == std::string::npos || dot <= nameStart) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FindOnSearchList(const std::string& name, const std::vector<std::string>& list) {
  for (const auto& dir : list) {
    std::string candidate = dir + name;
    if (FileExists(candidate)) return candidate;
  }
  return "";
}

}  // namespace ostrel
