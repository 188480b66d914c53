// What start-up decides and the process keeps until it ends: where the files
// are, which store is open, the modes, and the values remembered from the
// user state file in Read Only mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

// Stops the remaining steps of start-up or of a run once set.
enum RunStatus : unsigned char {
  rsGoOn = 0,
  rsEndProgram = 1,
  rsKeepWindow = 2,
  rsStartOver = 3,
  rsParametersRejected = 4,
};

struct RememberedUserState {
  std::string curUser;
  std::string curScript;
  std::string mainForm;
  std::string editForm;
  std::string runJob;
};

struct StartupState {
  std::string programFile;
  std::string programDir;
  std::vector<std::string> searchList;  // each entry ends in '/'
  std::unique_ptr<TIniFile> store;
  std::string defaultStoreName;
  std::string currentIniName;  // what Setup's "Use .INI file" box shows
  std::string userStatePath;
  bool startedWithS = false;
  bool readOnlyOption = false;
  bool viewScriptOption = true;
  bool readOnlyMode = false;
  unsigned char runStatus = rsGoOn;
  char runMode = ' ';
  std::string pendingStartupMessage;
  RememberedUserState remembered;
  std::string logFile;  // the message log file name; empty shows dialogs
  std::string title;    // the main window's title
  int exitStatus =
      0;  // 0 ok, 1 run or validation fault, 2 parameters or no display, 3 client failed
};

}  // namespace ostrel
