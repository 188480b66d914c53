// The real main window on a store of one upload job, "Send" under the FTP ID
// "Local", whose FTP program is a shell script the test writes: what the
// tests of a run from the window start from. Dialogs are scripted.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "support/fresh_dirs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

namespace ostrel::test {

class OneJobWindow : public ::testing::Test {
 protected:
  TempDir tmp;
  ScriptedDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  std::unique_ptr<FormMainRules> rules;
  std::unique_ptr<AppController> controller;

  // Writes the FTP program (standIn is the script after "#!/bin/sh") and the
  // store, and shows the window. wire runs once the rules exist and before
  // the window is created, for what the test connects to them.
  void Open(const std::string& standIn, const std::function<void()>& wire = {}) {
    ProgramPaths paths = FreshProgramPaths(tmp);
    const std::string program = tmp.File("stand-in-ftp");
    tmp.Write("stand-in-ftp", "#!/bin/sh\n" + standIn);
    chmod(program.c_str(), 0755);
    tmp.Write("prog/ostrel.ini", "[Options]\nRunJob=" + program +
                                     "\n[Users]\ndemo=1\n[Addr]\nLocal=127.0.0.1 2121\n"
                                     "[FtpUserID]\nLocal=demo\n[Password]\nLocal=secret\n"
                                     "[Scripts]\nSend|UpLoadLocal=1\n[Send|UpLoadLocal]\n"
                                     "put report.txt=1\n[Alias]\nScriptFile=" +
                                     tmp.File("job.spt") + "\n");
    FormMainRules::Environment env;
    env.paths = paths;
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    if (wire) wire();
    controller = std::make_unique<AppController>(window, *rules);
    rules->FormCreate({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

}  // namespace ostrel::test
