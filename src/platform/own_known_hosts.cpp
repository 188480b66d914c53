/*
 * Finds Ostrel's known_hosts file from the environment and reads or edits it only by running
 * ssh-keygen, whose standard output RunKeygen collects through a pipe. ForgetHostKey removes
 * entries with -R, then calls KnownHostKey to check that none are left. Failures come back as an
 * empty string or false, never as an exception.
 */
#include "platform/own_known_hosts.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

// Handed to posix_spawnp so that ssh-keygen runs with this process's environment, PATH included.
extern char** environ;

namespace ostrel {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Runs ssh-keygen with args, found on PATH; its standard output, and whether
// it exited 0. Its standard error goes nowhere: the caller says what failed.
bool RunKeygen(const std::vector<std::string>& args, std::string& output) {
  int ends[2];
  // Both ends close on exec. The child's standard output is a dup2 copy of the write end, which
  // stays open across the spawn, so no other copy of the pipe reaches ssh-keygen.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all{"ssh-keygen"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "ssh-keygen", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end is closed before reading; otherwise read would never see end of file
  // once ssh-keygen exits.
  close(ends[1]);
  if (rc != 0) {
    close(ends[0]);
    return false;
  }
  char buf[4096];
  for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.append(buf, static_cast<size_t>(n));
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string OwnKnownHostsFile() {
  // The override wins even over XDG_CONFIG_HOME. With HOME unset or empty, the path is relative,
  // as in ./.config/ostrel/known_hosts.
  if (std::string own = Env("OSTREL_KNOWN_HOSTS"); !own.empty()) return own;
  const std::string config = Env("XDG_CONFIG_HOME");
  const std::string home = Env("HOME").empty() ? "." : Env("HOME");
  return (config.empty() ? home + "/.config" : config) + "/ostrel/known_hosts";
}

std::string KnownHostKey(const std::string& file, const std::string& sshName) {
  if (access(file.c_str(), R_OK) != 0) return "";
  std::string listed;
  // -l with -F: "name TYPE SHA256:..." lines after "# Host ... found" comments.
  if (!RunKeygen({"-l", "-F", sshName, "-f", file}, listed)) return "";
  std::istringstream lines(listed);
  // The first line that is not a comment and whose third word starts with "SHA256:" gives the
  // answer, as its second and third words.
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, type, fingerprint;
    if (words >> name >> type >> fingerprint && fingerprint.starts_with("SHA256:"))
      return type + " " + fingerprint;
  }
  return "";
}

bool ForgetHostKey(const std::string& file, const std::string& sshName, std::string& error) {
  struct stat before {};
  if (stat(file.c_str(), &before) != 0) {
    error = "Ostrel's known_hosts file " + file + " is not there.";
    return false;
  }
  // ssh-keygen keeps the old file as FILE.old; one left from before is not ours.
  const std::string old = file + ".old";
  // Checked before ssh-keygen runs, so that only a FILE.old made by this call is deleted.
  const bool oldThere = access(old.c_str(), F_OK) == 0;
  std::string ignored;
  const bool removed = RunKeygen({"-R", sshName, "-f", file}, ignored);
  if (!oldThere) unlink(old.c_str());
  // Success needs both a zero exit and no key left for sshName when the file is read again.
  if (!removed || !KnownHostKey(file, sshName).empty()) {
    error = "The host key could not be taken out of " + file + ".";
    return false;
  }
  // Sets the mode bits the file had before ssh-keygen rewrote it.
  chmod(file.c_str(), before.st_mode & 07777);
  return true;
}

}  // namespace ostrel
