// What the store routines and the job index reach beyond the store: the
// windows (only through the control interfaces), the changed markers that the
// window rules keep, the mode, and the message helper. The owner of the main
// window keeps one StoreContext for the whole run and updates it as windows
// come and go; the routines read it at each call.
#pragma once

#include <string>

#include "store/change_mark.h"
#include "store/store_window.h"
#include "util/message.h"
#include "view/controls.h"

namespace ostrel {

enum class ActiveWindow { None, Main, Setup };

// One marker per editing control of the two windows that edit the store.
struct ChangeMarkers {
  ChangeMark comboBoxFtp = ChangeMark::Unchanged;
  ChangeMark comboBoxUserID = ChangeMark::Unchanged;
  ChangeMark listBoxJobName = ChangeMark::Unchanged;
  ChangeMark radioGroupUpDown = ChangeMark::Unchanged;
  // The Setup dialog's.
  ChangeMark setupComboBoxFtp = ChangeMark::Unchanged;
  ChangeMark setupComboBoxJobName = ChangeMark::Unchanged;
  ChangeMark setupComboBoxParms = ChangeMark::Unchanged;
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
