// Loads the options that start-up needs and writes back the defaults of
// those that are missing.
#pragma once

#include "platform/paths.h"
#include "store/ini_val.h"
#include "store/session.h"
#include "view/controls.h"

namespace ostrel {

constexpr const char* kDefaultParms = "-s:<ScriptFile>";
// Reads the placement, script file, FTP program, parameter line, AutoExit,
// TestOnly, DeleteScript and AllowEmptyOpenClose options into values, writing
// the defaults of the missing ones, and places the main window.
void LoadOptions(Session& state, TIniVal& values, const ProgramPaths& paths, FormView& form,
                 const Screen& screen);

// Writes the default opening and closing commands when empty ones are not
// allowed and there are none.
void EnsureScriptConstants(TIniFile& store, const std::string& currentParms);

}  // namespace ostrel
