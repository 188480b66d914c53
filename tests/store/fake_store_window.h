// The store's view of the main window, in memory: only the controls the
// store routines read and set, so that store tests need no main window.
#pragma once

#include "store/store_window.h"
#include "support/memory_controls.h"

namespace ostrel::test {

class FakeStoreWindow : public StoreWindow {
 public:
  MemRadioGroup radioGroupUpDown;
  MemLabel labelFtp;
  MemComboBox comboBoxFtp, comboBoxUserID;
  MemListBox listBoxJobName;
  MemButton bitBtnEditScript, bitBtnRun;

  RadioGroup& RadioGroupUpDown() override { return radioGroupUpDown; }
  Label& LabelFtp() override { return labelFtp; }
  ComboBox& ComboBoxFtp() override { return comboBoxFtp; }
  ListBox& ListBoxJobName() override { return listBoxJobName; }
  ComboBox& ComboBoxUserID() override { return comboBoxUserID; }
  Button& BitBtnEditScript() override { return bitBtnEditScript; }
  Button& BitBtnRun() override { return bitBtnRun; }
};

}  // namespace ostrel::test
