// View script on the sample job, in the real windows offscreen: the viewer
// shows the script without the password, and the password reaches the file
// only after the viewer was closed with Run, just before the FTP program runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "launcher/process_runner.h"
#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "support/fresh_dirs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"
#include "when_modal.h"

namespace ostrel {
namespace {

// Reads the script named by "-s:" as the FTP program would when it starts.
class ScriptReadingRunner : public ProcessRunner {
 public:
  bool IsRunning() const override { return false; }
  RunOutcome Run(const std::string& commandLine, const std::string& parameters) override {
    ++runs;
    command = commandLine + " " + parameters;
    if (parameters.compare(0, 3, "-s:") == 0) script = parameters.substr(3);
    test::TempDir::ReadFile(script, seenByProgram);
    return {true, 0, 0};
  }
  int runs = 0;
  std::string command;
  std::string script;
  std::string seenByProgram;
};

TEST(ViewScript, TheViewerShowsNoPasswordAndRunWritesItAfterwards) {
  test::TempDir tmp;
  ProgramPaths paths = test::FreshProgramPaths(tmp);
  ScriptReadingRunner runner;
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  FormMainRules::Environment env;
  env.paths = paths;
  env.runner = &runner;
  FormMainRules rules(window, dialogs, clock, screen, env);
  AppController controller(window, rules);
  rules.FormCreate({});
  window.show();

  std::string shownInViewer;
  bool viewerFound = false;
  test::WhenShown<QWidget>(
      [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->objectName() == QLatin1String("FormEd") && w->isVisible()) return w;
        return static_cast<QWidget*>(nullptr);
      },
      [&](QWidget& viewer) {
        viewerFound = true;
        shownInViewer = FromQ(viewer.findChild<QPlainTextEdit*>("MemoEditor")->toPlainText());
        viewer.findChild<QPushButton*>("BitBtnRun")->click();
      });
  rules.RunRequest(RunSender::BitBtnEditScript);

  ASSERT_TRUE(viewerFound);
  EXPECT_NE(std::string::npos, shownInViewer.find("open ftp.se.debian.org\nanonymous\n"))
      << shownInViewer;
  EXPECT_EQ(std::string::npos, shownInViewer.find("guest")) << "no password in the viewer";
  ASSERT_EQ(1, runner.runs);
  // The run's own script, beside the default one in the user's own folder.
  const std::string script = runner.script;
  EXPECT_EQ(0u, script.find(tmp.File("state/ostrel-"))) << script;
  EXPECT_EQ(tmp.File("prog/ostrel-ftp") + " -s:" + script, runner.command);
  EXPECT_NE(std::string::npos,
            runner.seenByProgram.find("open ftp.se.debian.org\nanonymous\nguest\n"))
      << runner.seenByProgram;
  std::string after;
  EXPECT_FALSE(test::TempDir::ReadFile(script, after)) << "the script is wiped after the run";
  EXPECT_TRUE(window.isVisible()) << "an interactive run keeps the window";
  window.close();
}

}  // namespace
}  // namespace ostrel
