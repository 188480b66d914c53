#include "ftp-adapter/session_end.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace ostrel_ftp {
namespace {

// The session of process pid from /proc/PID/stat ("pid (comm) state ppid
// pgrp session ..."), or -1.
pid_t SessionOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return -1;
  buf[n] = '\0';
  // The command name may hold blanks and parentheses: the fields follow the
  // last ')'.
  char* close = nullptr;
  for (char* p = buf; *p; ++p)
    if (*p == ')') close = p;
  if (!close) return -1;
  char state;
  long ppid, pgrp, session;
  if (std::sscanf(close + 1, " %c %ld %ld %ld", &state, &ppid, &pgrp, &session) != 4) return -1;
  // A zombie has ended already; only its parent can take it away.
  if (state == 'Z') return -1;
  return static_cast<pid_t>(session);
}

std::vector<pid_t> Members(pid_t session) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  const pid_t self = getpid();
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    if (pid != self && SessionOf(static_cast<pid_t>(pid)) == session)
      found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

}  // namespace

void EndSession(pid_t session) {
  if (session <= 1) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool killed = false;
  for (;;) {
    std::vector<pid_t> members = Members(session);
    if (members.empty()) return;
    const auto waited = Clock::now() - start;
    if (waited > std::chrono::seconds(3)) return;
    const bool hard = waited > std::chrono::seconds(1);
    if (!killed || hard) {
      for (pid_t pid : members) kill(pid, hard ? SIGKILL : SIGTERM);
      killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

pid_t StartKeeper(pid_t session, int& keeperPipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  if (pid == 0) {
    // Signals meant for the adapter's process group must not end the keeper
    // before it has done its work.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(sig, SIG_IGN);
    signal(SIGCHLD, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing of the adapter's stays open here: not the client's input, whose
    // end tells the client that the script is over, nor the output that
    // whoever started the adapter reads to its end.
    const int keep = fcntl(ends[0], F_DUPFD, 3);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0)
      for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    if (keep > 3) syscall(SYS_close_range, 3U, static_cast<unsigned>(keep - 1), 0U);
    syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0U, 0U);
    char byte;
    ssize_t n;
    while ((n = read(keep, &byte, 1)) < 0 && errno == EINTR) {
    }
    // A byte: the run ended by itself. The end of the pipe alone: the
    // adapter is gone without a word.
    if (n != 1) EndSession(session);
    _exit(0);
  }
  close(ends[0]);
  keeperPipe = ends[1];
  return pid;
}

}  // namespace ostrel_ftp
