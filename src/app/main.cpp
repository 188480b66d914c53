// Program entry: the GNU-style options, then either the unattended run that
// needs no display (here, without loading any window system) or the window,
// which lives in ostrel-gui next to this program.
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/log_file.h"
#include "platform/paths.h"
#include "platform/stop_signals.h"
#include "schedule/scheduler_tools.h"
#include "script/script_file.h"
#include "startup/connect_retries.h"
#include "startup/history_command.h"
#include "startup/password_file.h"
#include "startup/run_environment.h"
#include "startup/run_time_out.h"
#include "startup/schedule_command.h"
#include "startup/set_password_command.h"
#include "startup/trust_start.h"
#include "store/session.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/memory_main_window.h"
#include "util/clock.h"
#include "util/message.h"
#include "util/unattended_dialogs.h"
#include "view/memory_controls.h"

namespace {

using namespace ostrel;

// Without a display nobody can see a window or answer a question, so only an
// unattended run goes on, and it goes on without a real window: the rules
// work on controls held in memory, and messages go to the log.
int RunWithoutDisplay(const std::vector<std::string>& args,
                      const FormMainRules::Environment& environment, std::optional<int> timeOut,
                      std::optional<int> retries) {
  UnattendedDialogs dialogs;
  MemScreen screen;
  SystemClock clock;
  MemMainWindow window;
  FormMainRules rules(window, dialogs, clock, screen, environment);
  window.form.onClose = [&rules] { rules.FormClose(); };
  rules.FormCreate(args);
  if (timeOut) {
    rules.Values().runTimeOut = *timeOut;
    rules.Values().runTimeOutFault.clear();
  }
  rules.Values().runRetries = retries;
  if (rules.State().runStatus == rsParametersRejected) return kExitRejected;
  // Start-up stopped on a store it could not read or write, and said so: that
  // failure is the outcome, not the missing display.
  if (rules.State().exitStatus == kExitRunFault) return kExitRunFault;
  if (rules.WaitsForPerson()) {
    // Start-up has already saved the store; nothing else may wait for a
    // person. /E cleared the log name for the person it expected, who is
    // not there: this message goes to the log all the same.
    MessageHelper messages(dialogs, clock, DefaultLogAppender(), environment.echo);
    messages.Show(kNoDisplayMessage, MsgKind::Error, mbOK, 0, "No display", environment.logFile);
    return kExitRejected;
  }
  // The run starts as the window's first paint would start it.
  rules.FormPaint();
  if (!window.form.closed) rules.BitBtnCancelClick();
  return rules.State().exitStatus;
}

// The window's program takes over this process, told which program the user
// started, so that the title and the program directory stay this program's.
int RunWithWindow(char** argv, const ProgramPaths& paths) {
  const std::string gui = WithSlash(paths.programDir) + "ostrel-gui";
  setenv("OSTREL_PROGRAM_FILE", paths.programFile.c_str(), 1);
  argv[0] = const_cast<char*>(gui.c_str());
  execv(gui.c_str(), argv);
  std::cerr << "ostrel: cannot start " << gui << ": " << std::strerror(errno) << "\n";
  return kExitRejected;
}

// The password typed for --set-password is not shown on the terminal.
int SetPasswordFromStandardInput(const std::string& ftpId, const std::vector<std::string>& args) {
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const int status = SetPassword(ftpId, args, ProgramPaths::FromProcess(), std::cin, terminal,
                                 std::cout, std::cerr, DesktopKeyring());
  if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Passwords from the command line and the store are in this process's
  // memory: no core dump, and no other process of the user, may read them.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& arg : args) {
    if (arg == "--help") {
      std::cout << HelpText();
      return kExitOk;
    }
    if (arg == "--version") {
      std::cout << VersionText();
      return kExitOk;
    }
  }

  // The history needs neither a display nor a store: it reads the run log.
  std::string historyError;
  if (const auto history = HistoryOption(args, historyError)) {
    std::setlocale(LC_ALL, "");
    return PrintHistory(ProgramPaths::FromProcess().stateDir, *history, std::cout, std::cerr);
  }
  if (!historyError.empty()) {
    std::cerr << historyError;
    return kExitRejected;
  }

  // Schedules are written, listed and removed here; the scheduler runs them
  // later as /R runs. Nothing here needs a display or opens the store.
  std::string scheduleError;
  if (const auto schedule = ScheduleOption(args, scheduleError)) {
    std::setlocale(LC_ALL, "");
    SystemSchedulerTools tools;
    return RunScheduleCommand(*schedule, ProgramPaths::FromProcess(), tools, std::time(nullptr),
                              std::cout, std::cerr);
  }
  if (!scheduleError.empty()) {
    std::cerr << scheduleError;
    return kExitRejected;
  }

  // Trusting a server needs no display either: it asks on the terminal.
  std::string trustError;
  if (const auto trust = TakeTrustOption(args, trustError)) {
    std::setlocale(LC_ALL, "");
    return StartTrust(args, *trust, ProgramPaths::FromProcess());
  }
  if (!trustError.empty()) {
    std::cerr << trustError;
    return kExitRejected;
  }

  // A password for the keyring comes on standard input, never on the command line.
  std::string setPasswordError;
  if (const auto ftpId = TakeSetPasswordOption(args, setPasswordError)) {
    if (!setPasswordError.empty()) {
      std::cerr << setPasswordError;
      return kExitRejected;
    }
    std::setlocale(LC_ALL, "");
    return SetPasswordFromStandardInput(*ftpId, args);
  }

  // Every start wipes the scripts (with their passwords) that killed runs
  // left in the user's own script folder, even one refused right here.
  WipeLeftScripts(ProgramPaths::FromProcess().ScriptDir() + kDefaultScriptName);
  std::string timeOutError;
  const std::optional<int> timeOut = TakeTimeOutOption(args, timeOutError);
  if (!timeOutError.empty()) {
    std::cerr << timeOutError;
    return kExitRejected;
  }
  std::string retriesError;
  const std::optional<int> retries = TakeRetriesOption(args, retriesError);
  if (!retriesError.empty()) {
    std::cerr << retriesError;
    return kExitRejected;
  }
  GetEnv env = [](const char* name) -> const char* { return std::getenv(name); };
  const bool display = HasDisplay(env, RealDisplayProbe(env));
  FormMainRules::Environment environment;
  environment.paths = ProgramPaths::FromProcess();
  // The window's program reads the password file itself, from the same arguments.
  if (display) return RunWithWindow(argv, environment.paths);
  std::string passwordError;
  environment.filePassword = TakePasswordFileOption(args, passwordError);
  if (!passwordError.empty()) {
    std::cerr << passwordError;
    return kExitRejected;
  }

  std::setlocale(LC_ALL, "");
  environment.logFile = InitialLogFile(env, display, environment.paths.stateDir);
  environment.echo = &std::cerr;
  InstallStopSignalHandlers();
  return RunWithoutDisplay(args, environment, timeOut, retries);
}
