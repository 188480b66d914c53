#include "launcher/exec_file.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string_view>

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

// The shell that runs the program inside its terminal window, with the
// run's private folder as $1 (or "" for none). A terminal's own exit status
// says nothing about the program in it, so the shell writes the program's
// status to "status" there; Ostrel's run time-out stops counting once it is
// written, since the program has ended. The program's standard error is
// also copied to "errors", so that Ostrel can name the reason for a failure
// after the window is gone. A terminal closes the moment its program ends,
// which would take a failed run's error text with it, so after a failure
// the window waits for Enter (only on a real terminal: a stand-in without
// one must not hang).
constexpr const char* kTerminalShell =
    "d=$1; shift\n"
    "e=\n"
    "if [ -n \"$d\" ] && command -v tee >/dev/null 2>&1 &&\n"
    "   mkfifo -m 600 \"$d/errors.pipe\" 2>/dev/null; then\n"
    "  tee \"$d/errors\" <\"$d/errors.pipe\" >&2 &\n"
    "  e=$d/errors.pipe\n"
    "fi\n"
    "if [ -n \"$e\" ]; then \"$@\" 2>\"$e\"; else \"$@\"; fi\n"
    "s=$?\n"
    "if [ -n \"$d\" ]; then echo $s >\"$d/status\"; fi\n"
    "if [ $s -ne 0 ] && [ -t 0 ]; then\n"
    "  echo \"Ostrel: the FTP program ended with exit status $s. "
    "Press Enter to close this window.\"\n"
    "  read -r _\n"
    "fi\n"
    "exit $s\n";

// How often a limited wait looks whether the program waits for the person.
constexpr int kClockTickMs = 100;

// The most of the program's error output read for its failure lines.
constexpr off_t kErrorTail = 64 * 1024;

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

bool HasBytes(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Whether another process holds a lock on fd's file: the adapter does while
// its "!pause" waits for Enter. Nothing is locked here.
bool LockHeld(int fd) {
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// The lines of ostrel-ftp's own ("ostrel-ftp: ...") in the last part of the
// error output, "\r" between them.
std::string AdapterLines(const std::string& path) {
  constexpr std::string_view kHead = "ostrel-ftp: ";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return "";
  struct stat st {};
  std::string bytes;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t from = st.st_size > kErrorTail ? st.st_size - kErrorTail : 0;
    bytes.resize(static_cast<size_t>(st.st_size - from));
    const ssize_t n = pread(fd, bytes.data(), bytes.size(), from);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  close(fd);
  std::string lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kHead.size()) == kHead) {
      if (!lines.empty()) lines += '\r';
      lines.append(line);
    }
    at = end + 1;
  }
  return lines;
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

TExecFile::~TExecFile() {
  CollectUnwaited();
  RemoveRunFolder();
}

void TExecFile::RemoveRunFolder() {
  if (runFolder_.empty()) return;
  for (const char* name : {"status", "pause", "errors", "errors.pipe", "report"})
    unlink((runFolder_ + name).c_str());
  rmdir(runFolder_.c_str());
  runFolder_.clear();
}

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

  std::vector<std::string> prefix;
  if (inTerminal) prefix = TerminalPrefix(WindowStyle, Title);
  terminalMissing_ = inTerminal && prefix.empty();
  RemoveRunFolder();
  // A waited run gets a private folder for what the program's side reports
  // back: its status in a terminal (see kTerminalShell), the pause lock
  // under a time-out, and ostrel-ftp's own lines, which an unattended run's
  // log needs although nobody watched its output.
  const bool limited = wantStatus && TimeOutSeconds > 0;
  if (wantStatus) {
    std::string name = TempDirectory() + "ostrel-run-XXXXXX";
    if (mkdtemp(name.data())) runFolder_ = name + "/";
  }
  std::vector<std::string> environment = Environment;
  if (limited && !runFolder_.empty()) {
    // The adapter holds a lock on this file while "!pause" waits for Enter;
    // the time-out does not count that wait.
    const std::string pause = runFolder_ + "pause";
    const int fd = open(pause.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      environment.push_back("OSTREL_PAUSE_LOCK=" + pause);
    }
  }
  SpawnOptions options;
  // Without a terminal the settings go straight into the program's
  // environment: one program start less on every run, and a program that
  // cannot be executed stays a start error instead of env's exit 126.
  if (prefix.empty()) options.environment.swap(environment);
  if (!environment.empty()) {
    std::string env = FindProgram("env", err);
    if (env.empty()) return StartErrorCode(err);
    std::vector<std::string> withEnvironment{env};
    withEnvironment.insert(withEnvironment.end(), environment.begin(), environment.end());
    args.insert(args.begin(), withEnvironment.begin(), withEnvironment.end());
  }

  if (!prefix.empty()) {
    std::vector<std::string> shell{"/bin/sh", "-c", kTerminalShell, "ostrel-run",
                                   wantStatus ? runFolder_ : std::string()};
    args.insert(args.begin(), shell.begin(), shell.end());
    args.insert(args.begin(), prefix.begin(), prefix.end());
  }

  options.nice = NiceValue(Priority);
  options.nullStdin = WindowStyle == wsHide;
  options.endsWithOstrel = Wait;
  if (!runFolder_.empty())
    options.environment.push_back("OSTREL_REPORT_FILE=" + runFolder_ + "report");
  startedArgs_ = args;
  pid_t pid = SpawnProgram(args[0], args, options);
  if (pid < 0) {
    RemoveRunFolder();
    return StartErrorCode(static_cast<int>(-pid));
  }
  pid_ = pid;
  return 0;
}

bool TExecFile::Execute() {
  CollectUnwaited();
  exitStatus_.reset();
  timedOut_ = false;
  terminalMissing_ = false;
  failureText_.clear();
  reportedText_.clear();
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
    RemoveRunFolder();
    unwaited_.push_back(pid_);
    return true;
  }

  running_ = true;
  WaitForEnd();
  running_ = false;
  if (!runFolder_.empty()) {
    if (exitStatus_) {
      if (std::optional<int> own = ReadStatusFile(runFolder_ + "status")) exitStatus_ = own;
    }
    // The adapter's own file has its lines whatever became of its output;
    // a program that wrote none may still have said why on its error output.
    const std::string reported = AdapterLines(runFolder_ + "report");
    if (exitStatus_ && *exitStatus_ != 0)
      failureText_ = !reported.empty() ? reported : AdapterLines(runFolder_ + "errors");
    else if (exitStatus_)
      reportedText_ = reported;
    RemoveRunFolder();
  }
  return true;
}

void TExecFile::WaitForEnd() {
  using Clock = std::chrono::steady_clock;
  // The time-out bounds the program's own work: the clock stands still
  // while the adapter's "!pause" waits for Enter, and stops for good once
  // the program has ended and only its terminal waits for the person.
  const bool limited = TimeOutSeconds > 0;
  const Clock::duration limit = std::chrono::seconds(TimeOutSeconds);
  Clock::duration counted{};
  Clock::time_point last = Clock::now();
  bool programEnded = false;
  const std::string status = runFolder_.empty() ? "" : runFolder_ + "status";
  const int pauseFd = limited && !runFolder_.empty()
                          ? open((runFolder_ + "pause").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)
                          : -1;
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
      const Clock::time_point now = Clock::now();
      if (!programEnded && !status.empty() && HasBytes(status)) programEnded = true;
      const bool waitingForPerson = programEnded || LockHeld(pauseFd);
      if (!waitingForPerson) counted += now - last;
      last = now;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - counted);
      if (!waitingForPerson && left.count() <= 0) {
        exitStatus_ = StopProcess(pid_, group, kStopGraceMs);
        ClearRunningProcess();
        if (*exitStatus_ < 0) exitStatus_.reset();
        timedOut_ = true;
        break;
      }
      int tick = kClockTickMs;
      if (!waitingForPerson && left.count() < tick) tick = static_cast<int>(left.count());
      if (waitMs < 0 || tick < waitMs) waitMs = tick;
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
  if (pauseFd >= 0) close(pauseFd);
}

}  // namespace ostrel
