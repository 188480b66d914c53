// What the store routines and the job index reach beyond the store: the
// changed markers that the window rules keep, the mode, and the message
// helper. The owner of the main window keeps one StoreContext for the whole
// run; the routines read it at each call. The windows themselves are never
// reached from here: their presenters hand the store what they show.
#pragma once

#include <string>

#include "store/change_mark.h"
#include "util/message.h"

namespace ostrel {

// One marker per editing control of the two windows that edit the store:
// the main window's FTP ID box, user ID box, job list and direction, and the
// Setup dialog's FTP ID, job name and parameter line boxes.
struct ChangeMarkers {
  ChangeMark ftpId = ChangeMark::Unchanged;
  ChangeMark userId = ChangeMark::Unchanged;
  ChangeMark jobList = ChangeMark::Unchanged;
  ChangeMark direction = ChangeMark::Unchanged;
  ChangeMark setupFtpId = ChangeMark::Unchanged;
  ChangeMark setupJobName = ChangeMark::Unchanged;
  ChangeMark setupParms = ChangeMark::Unchanged;
};

// Where the sample content points its directories, and the system's version
// text that picks its print line.
struct SampleSettings {
  std::string homeDir;  // where Ostrel keeps its files, ending in '/'
  std::string tempDir;  // ending in '/'
  std::string versionText;
};

struct StoreContext {
  ChangeMarkers marks;
  bool readOnlyMode = false;
  MessageHelper* messages = nullptr;
  std::string logFile;  // the program-wide message log file name
  SampleSettings sample;
};

}  // namespace ostrel
