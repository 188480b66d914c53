// The window's program, started by ostrel when there is a display: the main
// window, its message loop, and everything a person uses with it.
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/stop_signals.h"
#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/help_window.h"
#include "qt/history_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/schedule_dialog.h"
#include "script/script_file.h"
#include "startup/connect_retries.h"
#include "startup/password_file.h"
#include "startup/run_environment.h"
#include "startup/run_time_out.h"
#include "store/session.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "util/clock.h"

namespace {

char** g_argv = nullptr;

// No display to open (a dead DISPLAY, or one that refuses us): the program
// without windows takes over, told plainly that there is none, so that an
// unattended run still runs and anything else gets the no-display message.
[[noreturn]] void HandOverWithoutDisplay() {
  const char* started = std::getenv("OSTREL_PROGRAM_FILE");
  const std::string headless = started && *started
                                   ? std::string(started)
                                   : ostrel::ProgramPaths::FromProcess().programDir + "ostrel";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  g_argv[0] = const_cast<char*>(headless.c_str());
  execv(headless.c_str(), g_argv);
  std::cerr << ostrel::kNoDisplayMessage << "\n";
  _exit(ostrel::kExitRejected);
}

// Qt ends the process with a fatal message when its platform plugin cannot
// connect; that must become the hand-over above, not an abort.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::cerr << text.toLocal8Bit().constData() << "\n";
    HandOverWithoutDisplay();
  }
  qt_message_output(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ostrel;
  // Passwords from the command line and the store are in this process's
  // memory: no core dump, and no other process of the user, may read them.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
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
  std::string passwordError;
  const std::optional<std::string> filePassword = TakePasswordFileOption(args, passwordError);
  if (!passwordError.empty()) {
    std::cerr << passwordError;
    return kExitRejected;
  }
  GetEnv env = [](const char* name) -> const char* { return std::getenv(name); };
  g_argv = argv;
  // Qt's own platforms without a screen (offscreen, ...) always open.
  const std::string qpa = env("QT_QPA_PLATFORM") ? env("QT_QPA_PLATFORM") : "";
  const bool needsScreen = qpa.empty() || qpa.rfind("xcb", 0) == 0 || qpa.rfind("wayland", 0) == 0;
  if (needsScreen && !HasDisplay(env, RealDisplayProbe(env))) HandOverWithoutDisplay();

  qInstallMessageHandler(OnQtMessage);
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName("Ostrel");
  // Ties the windows to the installed ostrel.desktop, so that a Wayland
  // desktop shows them under its name and icon; X11 takes the icon directly,
  // once the window is up (below).
  QGuiApplication::setDesktopFileName(QStringLiteral("ostrel"));
  std::setlocale(LC_ALL, "");

  FormMainRules::Environment environment;
  environment.paths = ProgramPaths::FromProcess();
  environment.filePassword = filePassword;
  // Started through ostrel: the title and the program directory are its.
  if (const char* started = std::getenv("OSTREL_PROGRAM_FILE"); started && *started) {
    environment.paths.programFile = started;
    environment.paths.programDir = DirectoryOf(started);
  }
  environment.logFile = InitialLogFile(env, true, environment.paths.stateDir);
  if (!environment.logFile.empty()) environment.echo = &std::cerr;
  environment.display = true;

  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  FormMainRules rules(window, dialogs, clock, screen, environment);
  // The help window has no parent, so that it stays usable while a modal
  // window such as the script viewer is open.
  LazyHelpWindow help;
  QtClipboard clipboard;
  dialogs.SetHelpViewer(&help);
  rules.SetClipboard(&clipboard);
  rules.SetHelp(&help);
  rules.SetAbout([&dialogs] { dialogs.ShowAbout(); });
  HistoryWindowHost history(&window, &help);
  rules.SetHistory([&history](const HistoryWindowRequest& request) { history.Show(request); });
  rules.SetScheduleDialog(
      [&window](ScheduleRules& schedule) { ShowScheduleDialog(schedule, &window); });
  InstallSetupDialog(rules, dialogs, &help);
  AppController controller(window, rules);
  WireEditCommands(window, rules);

  InstallStopSignalHandlers();
  rules.FormCreate(args);
  if (timeOut) {
    rules.Values().runTimeOut = *timeOut;
    rules.Values().runTimeOutFault.clear();
  }
  rules.Values().runRetries = retries;
  window.show();
  // Finding the icon in the icon theme reads the theme's index files, about a
  // quarter of the work of starting the window. It is set after the window's
  // first-paint work, and only while the window is still open: an
  // unattended run that ends there never pays for it.
  QTimer::singleShot(0, &window, [&window] {
    if (window.isVisible()) QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ostrel")));
  });
  app.exec();
  return rules.State().exitStatus;
}
