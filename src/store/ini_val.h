// The values the whole program shares while it runs: what is current, and the
// values of the run being prepared.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

struct TIniVal {
  std::string runAddress;      // address being run, or the start-up override
  std::string savedComboText;  // a combo box's text when an edit command began
  std::string currentJob;
  std::string currentFtp;
  std::string currentUser;
  std::string useIni;        // the UseIni value in force
  std::string useIniEdited;  // the UseIni value being edited in Setup
  std::string programIni;    // the program's own INI file
  std::string runPassword;
  std::string ftpProgram;    // Options/RunJob as loaded
  std::string currentParms;  // the [Parms] line in use; empty when none
  std::string scriptFile;
  bool ftpBackupFlag = false;
  bool testOnly = false;
  int runTimeOut = 0;  // seconds the FTP program may run; 0: no limit
  // A stored RunTimeOut that is not a whole number of seconds: no run starts
  // while it is in force (--timeout or Setup's OK replaces it).
  std::string runTimeOutFault;
  // --retries for one run: stands for [Options] ConnectRetries when set.
  std::optional<int> runRetries;
  std::string currentDirFtp;
  std::string currentJobKey;  // the current job when it cannot be marked in the store
  std::string reassignedFtpProgram;
  std::string mainFormPlacement;  // Options/MainForm as loaded
};

}  // namespace ostrel
