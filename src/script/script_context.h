// What the alias engine and the script builder work with: the process-wide
// state (store, run mode, run status, message log, Read Only mode), the shared
// values of the run, the start-up parameters, and the ways to reach a person.
// Everything is borrowed; the owner keeps it alive for the whole process.
#pragma once

#include "store/ini_val.h"
#include "store/prm_val.h"
#include "store/session.h"
#include "util/clock.h"
#include "util/dialogs.h"
#include "util/message.h"

namespace ostrel {

struct ScriptContext {
  Session& state;
  TIniVal& values;
  const TPrmVal& params;
  Dialogs& dialogs;
  MessageHelper& messages;
  const Clock& clock;

  TIniFile& Store() const { return *state.store; }
  // "R" and "B" runs have nobody to fix a fault, so faults end the program.
  bool Unattended() const { return state.runMode == 'R' || state.runMode == 'B'; }
};

}  // namespace ostrel
