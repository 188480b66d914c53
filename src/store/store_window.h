// The main window's controls as the store routines reach them: the
// direction, the FTP ID box and its label, the job list, the user box, and
// the two buttons that a selected job enables. The store declares what it
// needs so that it never includes window code; the main window's view
// implements it, and store tests use a small fake.
#pragma once

#include "view/controls.h"

namespace ostrel {

class StoreWindow {
 public:
  virtual ~StoreWindow() = default;
  virtual RadioGroup& RadioGroupUpDown() = 0;
  virtual Label& LabelFtp() = 0;
  virtual ComboBox& ComboBoxFtp() = 0;
  virtual ListBox& ListBoxJobName() = 0;
  virtual ComboBox& ComboBoxUserID() = 0;
  virtual Button& BitBtnEditScript() = 0;
  virtual Button& BitBtnRun() = 0;
};

}  // namespace ostrel
