// A program started on fresh directories: a program folder, a working
// folder, the per-user config folder and the system folder, all empty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "store/ini_file.h"
#include "support/fixed_clock.h"
#include "support/fresh_dirs.h"
#include "support/memory_controls.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"

namespace ostrel::test {

class StartupFixture : public ::testing::Test {
 protected:
  TempDir tmp;
  ScriptedDialogs dialogs;
  FixedClock clock{2026, 12, 12, 10, 30, 0};
  MemScreen screen{1024, 768};
  MemHelpViewer help;
  MemMainWindow window;
  ProgramPaths paths;
  std::ostringstream echo;
  std::unique_ptr<FormMainRules> rules;
  // How the FTP program runs; null starts real processes.
  ProcessRunner* runner = nullptr;
  // How the store and state files are written; null writes real files.
  FileWriter* writer = nullptr;
  // The password read from --password-file, when the start had one.
  std::optional<std::string> filePassword;
  // Stands in for the script viewer; empty shows it through the dialogs.
  std::function<bool()> viewScript;
  // Stands in for the history window, set on each start before FormCreate
  // as the program sets it; empty leaves File > Run history… disabled.
  std::function<void(const HistoryWindowRequest&)> history;

  void SetUp() override { paths = FreshProgramPaths(tmp); }

  FormMainRules& Start(const std::vector<std::string>& args = {}, std::string logFile = "") {
    FormMainRules::Environment env;
    env.paths = paths;
    env.logFile = std::move(logFile);
    env.echo = &echo;
    env.runner = runner;
    env.writer = writer;
    env.filePassword = filePassword;
    env.viewScript = viewScript;
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    rules->SetHistory(history);
    InstallSetupDialog(*rules, dialogs, &help);
    rules->FormCreate(args);
    return *rules;
  }

  // A fresh view of a file on disk, as the next start would read it.
  static std::string Read(const std::string& file, const std::string& section,
                          const std::string& key) {
    TIniFile ini(file);
    return ini.ReadString(section, key, "<missing>");
  }
};

}  // namespace ostrel::test
