// The process-wide session record: what start-up decides and the process
// keeps until it ends (where the files are, which store is open, the modes,
// the values remembered from the user state file in Read Only mode), and how
// the run went (run status, exit status). Kept beside the store so that every
// layer above it can read and set it.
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

// Exit statuses of the process.
enum ExitStatus { kExitOk = 0, kExitRunFault = 1, kExitRejected = 2, kExitClientFailed = 3 };

struct RememberedUserState {
  std::string curUser;
  std::string curScript;
  std::string mainForm;
  std::string editForm;
  std::string runJob;
};

struct Session {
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
  int exitStatus = kExitOk;
};

}  // namespace ostrel
