// Which INI file is the store: the /I file when it exists, else the program's
// own ostrel.ini (found on the search list or made where Ostrel keeps its
// files), redirected by its UseIni option.
#pragma once

#include <string>
#include <vector>

#include "platform/file_writer.h"
#include "platform/paths.h"
#include "store/session.h"
#include "util/message.h"

namespace ostrel {

struct EarlyScan {
  std::string storeFile;  // the last non-empty /I value, trimmed
  bool sawRun = false;    // an /R was given
};

// Looks only at each argument's letter: the second character after '/', '-'
// or '%', else the first.
EarlyScan ScanStoreParameter(const std::vector<std::string>& args);

// The letter an argument names, upper-cased; 0 for an empty argument.
char ParameterLetter(const std::string& arg);

// Opens state.store and sets defaultStoreName, currentIniName and, with /R
// and a missing UseIni file, pendingStartupMessage. Reports a missing UseIni
// file through the message helper when not run unattended, and, when
// messages are logged, a UseIni that sends the run to another store. Never
// writes UseIni. A new store is only created on disk when something is
// written to it. Throws FileIoError naming the file and the system's reason
// when a store exists but cannot be read.
void ChooseStore(const std::vector<std::string>& args, const ProgramPaths& paths, Session& state,
                 MessageHelper& messages, FileWriter* writer = nullptr);

}  // namespace ostrel
