// A run being prepared: an in-memory store in a temporary folder, the shared
// values of an interactive run on the FTP ID "My site", scripted dialogs and
// a clock stopped at Thursday 5 March 2026, 14:07:09.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log_file.h"
#include "script/alias_engine.h"
#include "script/script_builder.h"
#include "store/ini_file.h"
#include "support/fixed_clock.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace ostrel::test {

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture() {
    state.store = std::make_unique<TIniFile>(dir.File("store.ini"));
    values.currentFtp = "My site";
    values.currentUser = "jane";
    values.runAddress = "ftp.Example";
    values.scriptFile = dir.File("ostrel.spt");
  }

  TIniFile& Store() { return *state.store; }
  void Alias(const std::string& name, const std::string& value) {
    Store().WriteString("Alias", name, value);
  }
  std::string Sub(const std::string& line, bool allowPasswordPrompt = true) {
    return aliases.SubstituteAliases(line, allowPasswordPrompt);
  }
  // Starts a run the way the run request does: fresh table, fresh password.
  void StartRun() {
    state.runStatus = rsGoOn;
    aliases.ClearPasswordSeen();
    aliases.LoadRunAliases();
    aliases.PrepareRunPassword(values.currentFtp);
  }

  TempDir dir;
  Session state;
  TIniVal values;
  TPrmVal params;
  ScriptedDialogs dialogs;
  FixedClock clock{2026, 3, 5, 14, 7, 9};
  MessageHelper messages{dialogs, clock, DefaultLogAppender()};
  ScriptContext context{state, values, params, dialogs, messages, clock};
  AliasEngine aliases{context};
};

}  // namespace ostrel::test
