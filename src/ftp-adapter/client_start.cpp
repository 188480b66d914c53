#include "ftp-adapter/client_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ftp-adapter/report.h"

extern char** environ;

namespace ostrel_ftp {
namespace {

// In the child, before exec: its own session, the pipes as its standard
// streams, and an end with the adapter.
[[noreturn]] void BecomeClient(const std::vector<std::string>& args, pid_t adapter, int input,
                               int output, int errors, int execError) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGPIPE}) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setsid();
  // A SIGKILLed adapter cannot end the session itself.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != adapter) _exit(1);
  // The client holds the password too, and exec makes it dumpable again.
  struct rlimit noCore {};
  setrlimit(RLIMIT_CORE, &noCore);
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execve(argv[0], argv.data(), environ);
  int e = errno;
  ssize_t ignored = write(execError, &e, sizeof e);
  (void)ignored;
  _exit(kNoClient);
}

}  // namespace

pid_t StartClient(const std::vector<std::string>& args, ClientPipes& pipes) {
  int input[2], output[2], errors[2], execError[2];
  int* all[] = {input, output, errors, execError};
  auto closeAll = [&all](int count) {
    for (int i = 0; i < count; ++i) {
      close(all[i][0]);
      close(all[i][1]);
    }
  };
  for (int i = 0; i < 4; ++i) {
    if (pipe2(all[i], O_CLOEXEC) != 0) {
      Report("ostrel-ftp: cannot start %s: %s\n", args[0].c_str(), std::strerror(errno));
      closeAll(i);
      return -1;
    }
  }

  std::fflush(nullptr);
  pid_t adapter = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    Report("ostrel-ftp: cannot start %s: %s\n", args[0].c_str(), std::strerror(errno));
    closeAll(4);
    return -1;
  }
  if (pid == 0) BecomeClient(args, adapter, input[0], output[1], errors[1], execError[1]);
  for (int fd : {input[0], output[1], errors[1], execError[1]}) close(fd);

  // The exec either succeeds, closing the pipe, or reports its errno on it.
  int e = 0;
  ssize_t n;
  while ((n = read(execError[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  close(execError[0]);
  if (n > 0) {
    Report("ostrel-ftp: cannot run the FTP client\n");
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    for (int fd : {input[1], output[0], errors[0]}) close(fd);
    return -1;
  }
  pipes = {input[1], output[0], errors[0]};
  return pid;
}

}  // namespace ostrel_ftp
