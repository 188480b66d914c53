// The process calls under TExecFile: finding a program as execvp would, and
// starting it with a nice value in a clean child (no inherited descriptors
// beyond 0 to 2, default signal handling), reporting exec failures as errno.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The path to execute for name: name itself when it holds a '/', else the
// first executable regular file of that name on $PATH ("/bin:/usr/bin" when
// unset). Empty with err set (ENOENT, EACCES, ENOTDIR...) when none is found.
std::string FindProgram(const std::string& name, int& err);

struct SpawnOptions {
  int nice = 0;            // applied where permitted; otherwise left as it is
  bool nullStdin = false;  // stdin from /dev/null instead of Ostrel's own
  // A program Ostrel waits for must not outlive it: it is killed when Ostrel
  // dies (even by SIGKILL), and, unless it shares Ostrel's terminal, it leads
  // a process group of its own so that a stop or a time-out ends all of it.
  bool endsWithOstrel = false;
  // "NAME=VALUE" settings the program gets besides Ostrel's environment
  // (replacing a variable of the same name), without a program in between
  // that could fail to start it.
  std::vector<std::string> environment;
};

// Starts path with args (args[0] is the name the program sees). The pid, or
// -errno when the process could not be created or its exec failed.
pid_t SpawnProgram(const std::string& path, const std::vector<std::string>& args,
                   const SpawnOptions& options);

// Blocks until pid ends; its exit code, or 128 + the signal that killed it.
std::optional<int> WaitBlocking(pid_t pid);

// Whether pid has ended, without reaping it: while it is unreaped its id
// cannot be reused, so it can still be signalled safely.
bool HasEnded(pid_t pid);

// Reaps pid when it has ended; empty while it runs.
std::optional<int> ReapIfEnded(pid_t pid, bool& ended);

// A descriptor that becomes readable when pid ends, or -1 where the kernel
// has none (the caller then polls with a timeout).
int ProcessEndDescriptor(pid_t pid);

}  // namespace ostrel
