/*
 * Runs an external program with a string fed to its stdin, collects what it writes to stdout and
 * stderr, and waits for its exit status; it also tells whether FindProgram can locate a program,
 * and picks the last non-blank line out of a tool's output. Run makes three close-on-exec pipes,
 * forks, and wires them to descriptors 0 to 2 in the child before execv. The parent then uses poll
 * to write the input and read both outputs until all three of its ends are closed, so a child that
 * fills one pipe while waiting on another cannot stall it. SIGPIPE is ignored in the parent for
 * that exchange and restored afterwards.
 */
#include "schedule/scheduler_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>

#include "launcher/spawn.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

// Resetting to -1 lets the poll loop drop the descriptor, and makes a second call harmless.
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

bool SystemSchedulerTools::Has(const std::string& program) {
  int err = 0;
  return !FindProgram(program, err).empty();
}

ToolRun SystemSchedulerTools::Run(const std::vector<std::string>& argv, const std::string& input) {
  ToolRun run;
  if (argv.empty()) return run;
  int err = 0;
  const std::string path = FindProgram(argv[0], err);
  if (path.empty()) return run;
  int in[2], out[2], errPipe[2];
  // dup2 clears close-on-exec on the child's descriptors 0 to 2, so only they survive execv.
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]);
    return run;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    return run;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(errPipe[1], 2);
    // An ignored disposition would pass through execv, so the child gets the default back.
    signal(SIGPIPE, SIG_DFL);
    execv(path.c_str(), args.data());
    // _exit keeps the forked copy from running the parent's exit handlers when execv fails.
    _exit(127);
  }
  // Without closing the child's ends here, reads would never see end-of-file after the child
  // exits.
  close(in[0]), close(out[1]), close(errPipe[1]);
  int toChild = in[1], fromOut = out[0], fromErr = errPipe[0];
  if (pid < 0) {
    CloseIfOpen(toChild), CloseIfOpen(fromOut), CloseIfOpen(fromErr);
    return run;
  }
  run.started = true;
  // A broken pipe to a program that stopped reading is its answer, not ours
  // to die of.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  std::size_t written = 0;
  // With no input, the child gets end-of-file at once instead of waiting on stdin.
  if (input.empty()) CloseIfOpen(toChild);
  while (fromOut >= 0 || fromErr >= 0 || toChild >= 0) {
    pollfd fds[3];
    int n = 0;
    if (toChild >= 0) fds[n++] = {toChild, POLLOUT, 0};
    if (fromOut >= 0) fds[n++] = {fromOut, POLLIN, 0};
    if (fromErr >= 0) fds[n++] = {fromErr, POLLIN, 0};
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == toChild) {
        const ssize_t w = write(toChild, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        // With SIGPIPE ignored, a child that stopped reading shows up here as a write error such
        // as EPIPE, and feeding stops.
        if (w < 0 && errno != EINTR && errno != EAGAIN) CloseIfOpen(toChild);
        if (written == input.size()) CloseIfOpen(toChild);
        continue;
      }
      char buffer[4096];
      // POLLHUP without POLLIN still lands here, and read then returns 0, which closes that
      // stream.
      const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
      if (r < 0 && errno == EINTR) continue;
      int& fd = fds[i].fd == fromOut ? fromOut : fromErr;
      std::string& text = fds[i].fd == fromOut ? run.out : run.err;
      if (r <= 0) {
        CloseIfOpen(fd);
      } else {
        text.append(buffer, static_cast<std::size_t>(r));
      }
    }
  }
  CloseIfOpen(toChild), CloseIfOpen(fromOut), CloseIfOpen(fromErr);
  sigaction(SIGPIPE, &old, nullptr);
  // An empty result from WaitBlocking gives status -1.
  run.status = WaitBlocking(pid).value_or(-1);
  return run;
}

// Blank lines are skipped, so "a\nb\n\n" gives "b"; empty output gives "".
std::string ToolReason(const std::string& printed) {
  std::istringstream lines(printed);
  std::string last;
  for (std::string line; std::getline(lines, line);)
    if (!Trim(line).empty()) last = Trim(line);
  return last;
}

}  // namespace ostrel
