#include "launcher/exec_file.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "launcher/command_text.h"
#include "launcher/spawn.h"
#include "launcher/start_error.h"
#include "platform/process_stop.h"
#include "platform/stop_signals.h"

namespace ostrel {
namespace {

// Between two rounds of the event loop: short enough for windows to repaint
// and react, long enough that the wait costs no processor time.
constexpr int kPumpIntervalMs = 15;

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RealPathOf(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// The command that opens a terminal window running what follows it, or none.
std::vector<std::string> TerminalPrefix(TWindowStyle style, const std::string& title) {
  int err = 0;
  if (const char* own = std::getenv("OSTREL_TERMINAL"); own && *own) {
    std::vector<std::string> prefix = SplitCommandText(own);
    if (!prefix.empty()) {
      std::string path = FindProgram(prefix[0], err);
      if (!path.empty()) {
        prefix[0] = path;
        return prefix;
      }
    }
  }
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    std::string path = FindProgram(name, err);
    if (path.empty()) continue;
    std::vector<std::string> prefix{path};
    // Every x-terminal-emulator takes -T TITLE and -e COMMAND (Debian asks
    // that of each one); without a title the window would be named after
    // the shell that runs the program.
    if (!title.empty()) {
      prefix.push_back("-T");
      prefix.push_back(title);
    }
    // Only xterm's window options are known; other terminals open as they like.
    if (BaseName(RealPathOf(path)) == "xterm") {
      if (style == wsMinimize || style == wsMinNoActivate) prefix.push_back("-iconic");
      if (style == wsMaximize) prefix.push_back("-maximized");
    }
    prefix.push_back("-e");
    return prefix;
  }
  return {};
}

// The shell that runs the program inside its terminal window. A terminal's
// own exit status says nothing about the program in it, so the shell writes
// the program's status to the file named by $1 (when there is one). A
// terminal closes the moment its program ends, which would take a failed
// run's error text with it, so after a failure the window waits for Enter
// (only on a real terminal: a stand-in without one must not hang).
constexpr const char* kTerminalShell =
    "f=$1; shift\n"
    "\"$@\"\n"
    "s=$?\n"
    "if [ -n \"$f\" ]; then echo $s >\"$f\"; fi\n"
    "if [ $s -ne 0 ] && [ -t 0 ]; then\n"
    "  echo \"Ostrel: the FTP program ended with exit status $s. "
    "Press Enter to close this window.\"\n"
    "  read -r _\n"
    "fi\n"
    "exit $s\n";

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp";
  if (d.back() != '/') d += '/';
  return d;
}

std::optional<int> ReadStatusFile(const std::string& path) {
  std::ifstream in(path);
  int status = 0;
  if (in >> status) return status;
  return std::nullopt;
}

}  // namespace

int NiceValue(TPriorityClass priority) {
  switch (priority) {
    case pcIdle:
      return 19;
    case pcHigh:
      return -5;
    case pcRealTime:
      return -10;
    case pcNormal:
      break;
  }
  return 0;
}

TExecFile::~TExecFile() { CollectUnwaited(); }

void TExecFile::CollectUnwaited() {
  std::erase_if(unwaited_, [](pid_t pid) {
    bool ended = false;
    ReapIfEnded(pid, ended);
    return ended;
  });
}

bool TExecFile::Fail(int code) {
  errorCode_ = code;
  if (OnFail) OnFail(*this);
  return false;
}

int TExecFile::Start(std::vector<std::string> args, bool inTerminal, bool wantStatus) {
  if (args.empty()) return StartErrorCode(ENOENT);
  int err = 0;
  std::string program = FindProgram(args[0], err);
  if (program.empty()) return StartErrorCode(err);
  args[0] = program;

  if (!Environment.empty()) {
    std::string env = FindProgram("env", err);
    if (env.empty()) return StartErrorCode(err);
    std::vector<std::string> withEnvironment{env};
    withEnvironment.insert(withEnvironment.end(), Environment.begin(), Environment.end());
    args.insert(args.begin(), withEnvironment.begin(), withEnvironment.end());
  }

  std::vector<std::string> prefix;
  if (inTerminal) prefix = TerminalPrefix(WindowStyle, Title);
  statusFile_.clear();
  if (!prefix.empty()) {
    if (wantStatus) {
      std::string name = TempDirectory() + "ostrel-status-XXXXXX";
      int fd = mkstemp(name.data());
      if (fd >= 0) {
        close(fd);
        statusFile_ = name;
      }
    }
    std::vector<std::string> shell{"/bin/sh", "-c", kTerminalShell, "ostrel-run", statusFile_};
    args.insert(args.begin(), shell.begin(), shell.end());
    args.insert(args.begin(), prefix.begin(), prefix.end());
  }

  SpawnOptions options;
  options.nice = NiceValue(Priority);
  options.nullStdin = WindowStyle == wsHide;
  options.endsWithOstrel = Wait;
  startedArgs_ = args;
  pid_t pid = SpawnProgram(args[0], args, options);
  if (pid < 0) {
    if (!statusFile_.empty()) unlink(statusFile_.c_str());
    statusFile_.clear();
    return StartErrorCode(static_cast<int>(-pid));
  }
  pid_ = pid;
  return 0;
}

bool TExecFile::Execute() {
  CollectUnwaited();
  exitStatus_.reset();
  timedOut_ = false;
  // The whole command text goes to the new process: cutting it short would run
  // a different command.
  std::string text = CommandLine + " " + Parameters;
  bool inTerminal = DisplayAvailable && WindowStyle != wsHide;
  int code = Start(SplitCommandText(text), inTerminal, Wait);

  if (code != 0 && Associate) {
    std::vector<std::string> document = SplitCommandText(CommandLine);
    struct stat st {};
    if (document.empty() || stat(document[0].c_str(), &st) != 0)
      return Fail(StartErrorCode(document.empty() ? ENOENT : errno));
    int err = 0;
    std::string opener = FindProgram("xdg-open", err);
    if (opener.empty()) return Fail(kNoAssociation);
    associated_ = opener;
    // A document opens in its own application's window, never in a terminal.
    code = Start(SplitCommandText("\"" + opener + "\" " + text), false, Wait);
  }
  if (code != 0) return Fail(code);
  if (!Wait) {
    unwaited_.push_back(pid_);
    return true;
  }

  running_ = true;
  WaitForEnd();
  running_ = false;
  if (!statusFile_.empty()) {
    if (exitStatus_) {
      if (std::optional<int> own = ReadStatusFile(statusFile_)) exitStatus_ = own;
    }
    unlink(statusFile_.c_str());
    statusFile_.clear();
  }
  return true;
}

void TExecFile::WaitForEnd() {
  using Clock = std::chrono::steady_clock;
  const bool limited = TimeOutSeconds > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(TimeOutSeconds);
  // A stop signal ends the program with Ostrel; when the program leads a
  // process group of its own, the whole group goes.
  const bool group = getpgid(pid_) == pid_;
  SetRunningProcess(pid_, group);
  const bool pumping = WaitStyle == wRegular && Pump;
  int endFd = ProcessEndDescriptor(pid_);
  for (;;) {
    if (pumping && !Pump->ProcessPendingEvents()) break;  // quitting: leave the process be
    if (HasEnded(pid_)) {
      // Forgotten before it is reaped, while its id cannot be reused yet.
      ClearRunningProcess();
      bool ended = false;
      exitStatus_ = ReapIfEnded(pid_, ended);
      if (pumping) Pump->ProcessPendingEvents();
      break;
    }
    int waitMs = pumping || endFd < 0 ? kPumpIntervalMs : -1;
    if (limited) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        exitStatus_ = StopProcess(pid_, group, kStopGraceMs);
        ClearRunningProcess();
        if (*exitStatus_ < 0) exitStatus_.reset();
        timedOut_ = true;
        break;
      }
      if (waitMs < 0 || left.count() < waitMs) waitMs = static_cast<int>(left.count());
    }
    if (endFd >= 0) {
      pollfd p{endFd, POLLIN, 0};
      poll(&p, 1, waitMs);
    } else {
      poll(nullptr, 0, waitMs);
    }
  }
  ClearRunningProcess();
  if (endFd >= 0) close(endFd);
}

}  // namespace ostrel
