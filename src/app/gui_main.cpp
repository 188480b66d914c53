// The window's program, started by ostrel when there is a display: the main
// window, its message loop, and everything a person uses with it.
#include <QApplication>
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
#include "qt/qt_clipboard.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "startup/run_environment.h"
#include "startup/run_time_out.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

int main(int argc, char** argv) {
  using namespace ostrel;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string timeOutError;
  const std::optional<int> timeOut = TakeTimeOutOption(args, timeOutError);
  if (!timeOutError.empty()) {
    std::cerr << timeOutError;
    return kExitRejected;
  }
  GetEnv env = [](const char* name) -> const char* { return std::getenv(name); };

  QApplication app(argc, argv);
  QApplication::setApplicationName("Ostrel");
  std::setlocale(LC_ALL, "");

  FormMainRules::Environment environment;
  environment.paths = ProgramPaths::FromProcess();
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
  rules.editServices.clipboard = &clipboard;
  rules.editServices.help = &help;
  rules.editServices.about = [&dialogs] { dialogs.ShowAbout(); };
  AppController controller(window, rules);
  WireEditCommands(window, rules);

  InstallStopSignalHandlers();
  rules.FormCreate(args);
  if (timeOut) rules.Values().runTimeOut = *timeOut;
  window.show();
  app.exec();
  return rules.State().exitStatus;
}
