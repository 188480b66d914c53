// A program started on a given store in the real main window, offscreen,
// wired as ostrel-gui wires it: clipboard, help, the Setup dialog, the
// controller and the Edit menu. The window is shown and active.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "support/fresh_dirs.h"
#include "support/memory_controls.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/setup_rules.h"
#include "util/clock.h"

namespace ostrel::test {

class StartedProgram : public ::testing::Test {
 protected:
  TempDir tmp;
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  QtClipboard clipboard;
  MemHelpViewer help;
  TFormMain window;
  std::unique_ptr<FormMainRules> rules;
  std::unique_ptr<AppController> controller;

  // Writes store as the program's store file, then starts the program on it.
  void StartOn(const std::string& store) {
    const ProgramPaths paths = FreshProgramPaths(tmp);
    std::ofstream(tmp.File("prog/ostrel.ini")) << store;
    FormMainRules::Environment env;
    env.paths = paths;
    dialogs.SetHelpViewer(&help);
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    rules->SetClipboard(&clipboard);
    rules->SetHelp(&help);
    // Where the program installs it: before the controller and the Edit wiring.
    InstallSetupDialog(*rules, dialogs, &help);
    controller = std::make_unique<AppController>(window, *rules);
    WireEditCommands(window, *rules);
    rules->FormCreate({});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void TearDown() override { window.onClose = nullptr; }

  std::string StoreFile() const { return tmp.File("prog/ostrel.ini"); }
};

}  // namespace ostrel::test
