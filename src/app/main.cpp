// Program entry: the GNU-style options, the choice between a real display and
// Qt's offscreen platform, then the main window and its message loop.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/help_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "startup/run_environment.h"
#include "ui/main/form_main_rules.h"
#include "ui/memory_controls.h"
#include "util/clock.h"
#include "util/unattended_dialogs.h"

namespace {

using namespace ostrel;

// Without a display nobody can see a window or answer a question, so only an
// unattended run goes on, and it goes on without building the real window:
// the rules work on controls held in memory, and messages go to the log.
int RunWithoutDisplay(const std::vector<std::string>& args,
                      const FormMainRules::Environment& environment) {
  UnattendedDialogs dialogs;
  MemScreen screen;
  SystemClock clock;
  MemMainWindow window;
  FormMainRules rules(window, dialogs, clock, screen, environment);
  window.form.onClose = [&rules] { rules.FormClose(); };
  rules.FormCreate(args);
  if (rules.State().runStatus == rsParametersRejected) return kExitRejected;
  if (rules.WaitsForPerson()) {
    // Start-up has already saved the store; nothing else may wait for a person.
    rules.Message(kNoDisplayMessage, MsgKind::Error, mbOK, 0, "No display");
    return kExitRejected;
  }
  // The run starts as the window's first paint would start it.
  rules.FormPaint();
  if (!window.form.closed) rules.BitBtnCancelClick();
  return rules.State().exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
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

  GetEnv env = [](const char* name) -> const char* { return std::getenv(name); };
  const bool display = HasDisplay(env);
  std::setlocale(LC_ALL, "");
  FormMainRules::Environment environment;
  environment.paths = ProgramPaths::FromProcess();
  environment.logFile = InitialLogFile(env, display, environment.paths.stateDir);
  if (!environment.logFile.empty()) environment.echo = &std::cerr;
  environment.display = display;
  // A scheduler's run needs no window system at all: no Qt is started.
  if (!display) return RunWithoutDisplay(args, environment);

  QApplication app(argc, argv);
  QApplication::setApplicationName("Ostrel");
  std::setlocale(LC_ALL, "");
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

  rules.FormCreate(args);
  window.show();
  app.exec();
  return rules.State().exitStatus;
}
