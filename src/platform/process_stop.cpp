#include "platform/process_stop.h"

#include <signal.h>
#include <sys/wait.h>
#include <poll.h>

#include <cerrno>

namespace ostrel {
namespace {

constexpr int kStepMs = 20;

int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void Send(pid_t pid, bool group, int sig) { kill(group ? -pid : pid, sig); }

}  // namespace

int StopProcess(pid_t pid, bool group, int graceMs) {
  if (pid <= 0) return -1;
  Send(pid, group, SIGTERM);
  int status = 0;
  for (int waited = 0; waited <= graceMs; waited += kStepMs) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      // The leader went; members of its group that ignored SIGTERM must not
      // stay behind with the connection.
      if (group) Send(pid, true, SIGKILL);
      return StatusOf(status);
    }
    if (r < 0 && errno != EINTR) return -1;
    poll(nullptr, 0, kStepMs);  // a pause that a signal handler may take
  }
  Send(pid, group, SIGKILL);
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return StatusOf(status);
    if (errno != EINTR) return -1;
  }
}

}  // namespace ostrel
