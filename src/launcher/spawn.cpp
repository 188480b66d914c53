#include "launcher/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace ostrel {
namespace {

int ExitFromStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Whether path names something execve could run; err says why not.
bool Runnable(const std::string& path, int& err) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    err = errno;
    return false;
  }
  if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
    err = EACCES;
    return false;
  }
  return true;
}

}  // namespace

std::string FindProgram(const std::string& name, int& err) {
  err = 0;
  if (name.empty()) {
    err = ENOENT;
    return "";
  }
  if (name.find('/') != std::string::npos) return Runnable(name, err) ? name : "";

  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/bin:/usr/bin";
  // Like execvp: a file that exists but cannot run is reported as such only
  // when nothing runnable comes later on the path.
  int firstErr = ENOENT;
  size_t start = 0;
  for (;;) {
    size_t colon = path.find(':', start);
    std::string dir = path.substr(start, colon == std::string::npos ? colon : colon - start);
    if (dir.empty()) dir = ".";
    if (dir.back() != '/') dir += '/';
    std::string candidate = dir + name;
    int e = 0;
    if (Runnable(candidate, e)) return candidate;
    if (e == EACCES && firstErr == ENOENT) firstErr = EACCES;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  err = firstErr;
  return "";
}

pid_t SpawnProgram(const std::string& path, const std::vector<std::string>& args,
                   const SpawnOptions& options) {
  // Everything the child needs is made here: after fork only
  // async-signal-safe calls are allowed.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    const std::string_view name(*e, std::strcspn(*e, "="));
    const bool replaced = std::any_of(
        options.environment.begin(), options.environment.end(), [&](const std::string& s) {
          return s.size() > name.size() && s.compare(0, name.size(), name) == 0 &&
                 s[name.size()] == '=';
        });
    if (!replaced) envp.push_back(*e);
  }
  for (const std::string& s : options.environment) envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);

  // Decided before the fork: the child may not ask.
  const pid_t parent = getpid();
  const bool ownGroup = options.endsWithOstrel && (options.nullStdin || !isatty(STDIN_FILENO));

  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) return -errno;

  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close(errPipe[0]);
    close(errPipe[1]);
    return -e;
  }
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
      sigaction(sig, &dfl, nullptr);
    if (options.endsWithOstrel) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Ostrel may have died before the line above took effect.
      if (getppid() != parent) _exit(127);
    }
    if (ownGroup) setpgid(0, 0);
    if (options.nice != 0) setpriority(PRIO_PROCESS, 0, options.nice);
    if (options.nullStdin) {
      int null = open("/dev/null", O_RDONLY);
      if (null > 0) {
        dup2(null, 0);
        close(null);
      }
    }
    // The new program gets no descriptor of Ostrel's beyond the standard three.
    syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
    execve(path.c_str(), argv.data(), envp.data());
    int e = errno;
    ssize_t ignored = write(errPipe[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }

  // Also here, so that the group exists before anyone signals it.
  if (ownGroup) setpgid(pid, pid);
  close(errPipe[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = read(errPipe[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  close(errPipe[0]);
  if (n == static_cast<ssize_t>(sizeof childErr)) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -childErr;
  }
  return pid;
}

std::optional<int> WaitBlocking(pid_t pid) {
  int status;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return ExitFromStatus(status);
    if (errno != EINTR) return std::nullopt;
  }
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  int r;
  do {
    r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (r < 0 && errno == EINTR);
  return r < 0 || info.si_pid == pid;  // ended, or no longer ours to wait for
}

std::optional<int> ReapIfEnded(pid_t pid, bool& ended) {
  int status;
  pid_t r;
  do {
    r = waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  ended = r != 0;  // ended, or no longer ours to wait for
  if (r == pid) return ExitFromStatus(status);
  return std::nullopt;
}

int ProcessEndDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
  }
#endif
  (void)pid;
  return -1;
}

}  // namespace ostrel
