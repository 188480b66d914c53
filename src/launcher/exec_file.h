// TExecFile starts another program and, when asked, waits for it: the way the
// FTP client is run on a script. The command text (CommandLine + " " +
// Parameters) is split into arguments without a shell and the program is
// looked up on $PATH. With a display and a visible window style the program
// gets a terminal window of its own; otherwise it shares Ostrel's standard
// output and error.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// Values as the rest of the program knows them (show-window values).
enum TWindowStyle {
  wsHide = 0,
  wsNorm = 1,
  wsMinimize = 2,
  wsMaximize = 3,
  wsMinNoActivate = 7,
  wsShowNoActivate = 8,
};

// Values as the rest of the program knows them (priority class flags).
enum TPriorityClass {
  pcNormal = 0x20,
  pcIdle = 0x40,
  pcHigh = 0x80,
  pcRealTime = 0x100,
};

enum TWaitStyle {
  wRegular,  // keep the caller's event loop running while waiting
  wSuspend,  // block until the process ends
};

// The nice value of a priority class: idle 19, normal 0, high -5, real-time -10.
int NiceValue(TPriorityClass priority);

// The caller's event loop, kept alive during a wRegular wait. The Qt layer
// implements it over QCoreApplication::processEvents.
class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles the events that are waiting, then returns. False when the program
  // has been asked to quit: the wait then ends at once and leaves the process
  // running.
  virtual bool ProcessPendingEvents() = 0;
};

class TExecFile {
 public:
  TExecFile() = default;
  TExecFile(const TExecFile&) = delete;
  TExecFile& operator=(const TExecFile&) = delete;
  ~TExecFile();

  // What to start and how.
  bool Associate = false;   // on failure, open CommandLine as a document with xdg-open
  std::string CommandLine;  // the program (or the document, with Associate)
  std::string Parameters;
  TPriorityClass Priority = pcNormal;
  bool Wait = false;
  TWaitStyle WaitStyle = wRegular;
  TWindowStyle WindowStyle = wsNorm;
  // The title of the program's terminal window. Set where the terminal is
  // known to take one (x-terminal-emulator and xterm, with -T); a terminal
  // named by $OSTREL_TERMINAL is the user's own command and is left as given.
  // Empty: the terminal's own title.
  std::string Title;
  // "NAME=VALUE" settings the program gets in its environment besides
  // Ostrel's own. In a terminal window they go in front of it through
  // env(1), since a terminal started through a terminal server does not pass
  // Ostrel's environment on. Never a secret: they may show in the process
  // list.
  std::vector<std::string> Environment;
  // With Wait: the longest the program may work, in seconds (0: no limit).
  // Past it the program and its process group get SIGTERM, then SIGKILL.
  // Time the person takes does not count: while a file named by
  // $OSTREL_PAUSE_LOCK (given to the program) is locked by another process
  // (ostrel-ftp does so at "!pause" until Enter), and from the moment the
  // program has ended in a terminal window that waits for Enter.
  int TimeOutSeconds = 0;
  // Called with this instance when a start fails, before Execute returns false.
  std::function<void(TExecFile&)> OnFail;

  // Whether a terminal window can be opened: the program decides, from its
  // display detection. Without one every program runs in Ostrel's own output.
  bool DisplayAvailable = false;
  // The event loop to keep alive during a wRegular wait; none means a plain
  // wait. Not owned.
  EventPump* Pump = nullptr;

  // Starts the command; with Wait, returns only after the process has ended
  // (or the event loop was asked to quit). True when the process started.
  // On failure sets ErrorCode (see start_error.h), calls OnFail and returns
  // false. No message is shown.
  bool Execute();

  bool IsRunning() const { return running_; }
  // The start error code of the last failed start; kept until the next failure.
  int ErrorCode() const { return errorCode_; }
  // How the last waited process ended: its exit code, or 128 + the signal
  // that killed it. Empty when it was not waited for to the end. In a
  // terminal window this is the program's own status, not the terminal's.
  std::optional<int> ExitStatus() const { return exitStatus_; }
  // Whether the last wait ended the program because its time was up.
  bool TimedOut() const { return timedOut_; }
  // Whether the last start wanted a terminal window and found no terminal
  // program, so that the program ran in Ostrel's own output instead.
  bool TerminalMissing() const { return terminalMissing_; }
  // After a waited program failed: the lines ostrel-ftp reported (each
  // "ostrel-ftp: ...", "\r" between; it writes them to the file named in
  // OSTREL_REPORT_FILE, and in a terminal window they are also taken from
  // its error output), or "".
  const std::string& FailureText() const { return failureText_; }
  // After a waited program ended well: the lines ostrel-ftp reported all
  // the same (a connection tried again, sizes not checked), or "".
  const std::string& ReportedText() const { return reportedText_; }
  // The document opener found by the last association fallback.
  const std::string& AssociatedExecutable() const { return associated_; }
  // The process of the last start.
  pid_t ProcessId() const { return pid_; }
  // The arguments of the last start as handed to the system, terminal included.
  const std::vector<std::string>& StartedArguments() const { return startedArgs_; }

 private:
  bool Fail(int code);
  // Starts args[0] found on $PATH; the start error code on failure, else 0.
  int Start(std::vector<std::string> args, bool inTerminal, bool wantStatus);
  void WaitForEnd();
  // Removes the run's private folder and what the run left in it.
  void RemoveRunFolder();
  // A process started without Wait is collected once it has ended, so that
  // started-and-forgotten programs leave no zombie behind.
  void CollectUnwaited();

  bool running_ = false;
  bool timedOut_ = false;
  bool terminalMissing_ = false;
  std::string failureText_;
  std::string reportedText_;
  int errorCode_ = 0;
  std::optional<int> exitStatus_;
  std::string associated_;
  pid_t pid_ = 0;
  std::vector<pid_t> unwaited_;
  std::vector<std::string> startedArgs_;
  // The run's private folder (ending in '/'), or "": where the terminal's
  // shell leaves the program's status and error output, and the pause lock.
  std::string runFolder_;
};

}  // namespace ostrel
