// What the store routines and the job index reach beyond the store: the
// windows (only through the control interfaces), the changed markers that the
// window rules keep, the mode, and the message helper. The owner of the main
// window keeps one StoreContext for the whole run and updates it as windows
// come and go; the routines read it at each call.
#pragma once

#include <string>

#include "store/store_window.h"
#include "util/message.h"
#include "view/controls.h"

namespace ostrel {

enum class ActiveWindow { None, Main, Setup };

// One marker per editing control: 1 changed by the user, 0 unchanged, -1
// being filled by the program (change events are then ignored). They are
// state of the rules, not of the widgets; savers act only on marked controls.
struct ChangeMarkers {
  int comboBoxFtp = 0;
  int comboBoxUserID = 0;
  int listBoxJobName = 0;
  int radioGroupUpDown = 0;
  // The Setup dialog's.
  int setupComboBoxFtp = 0;
  int setupComboBoxJobName = 0;
  int setupComboBoxParms = 0;
};

// The Setup dialog's controls that the store routines use; all null while the
// dialog does not exist.
struct SetupControls {
  RadioGroup* radioGroupUpDown = nullptr;
  ComboBox* comboBoxFtp = nullptr;
  Label* labelFtp = nullptr;
  ComboBox* comboBoxJobName = nullptr;
  ComboBox* comboBoxParms = nullptr;
};

// Where the sample content points its directories, and the system's version
// text that picks its print line.
struct SampleSettings {
  std::string homeDir;  // where Ostrel keeps its files, ending in '/'
  std::string tempDir;  // ending in '/'
  std::string versionText;
};

struct StoreContext {
  ActiveWindow active = ActiveWindow::Main;
  StoreWindow* main = nullptr;
  SetupControls setup;
  ChangeMarkers marks;
  bool readOnlyMode = false;
  MessageHelper* messages = nullptr;
  std::string logFile;  // the program-wide message log file name
  SampleSettings sample;
};

}  // namespace ostrel
