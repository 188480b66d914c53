// The Setup dialog held in memory: what the tests drive the dialog's rules
// through. Sizes are the designed ones of the real dialog.
#pragma once

#include <functional>
#include <string>

#include "ui/setup/setup_view.h"
#include "view/memory_controls.h"

namespace ostrel {

// A SetupView whose controls are in-memory objects. Each accessor hands out a public member by
// reference, so a test can set a control up, drive a page through the view, and then inspect the
// same member.
class MemSetupView : public SetupView {
 public:
  MemForm form;
  MemPageControl pages;
  // OK and Cancel, which the pages name as "OKBtn" and "CancelBtn" when the focus moves to them.
  MemButton okBtn, cancelBtn;
  MemRadioGroup radioGroupSuUpDown;
  MemLabel labelFtp;
  MemComboBox comboBoxSuFtp, comboBoxJobName, comboBoxRunJobParms;
  MemMemo memoFtpCommands, memoOpening, memoClosing;
  MemCheckBox checkBoxEmptyOpenClose, checkBoxDeleteScript, checkBoxAutoExit, checkBoxReadOnly,
      checkBoxEditScript, checkBoxVerifySize, checkBoxUploadTempName, checkBoxNotifyOnFailure,
      checkBoxPasswordKeyring;
  // The FTP ID grid and the alias grid. FocusControl opens the current cell's editor of whichever
  // of the two it is given.
  MemGrid stringGridTcp, stringGridAlias;
  MemEditField editRunJob, editUseINI, editRunTimeOut, editConnectRetries, editConnectRetryDelay;
  MemButton bitBtnFile, bitBtnUseIni;
  MemLabel labelTrustedPin;
  MemButton bitBtnForgetPin;
  // The name of the control last focused through FocusControl; FocusedControl returns it
  // unchanged.
  std::string focused;
  // Told of each move FocusControl makes, as a real dialog reports it.
  std::function<void(const std::string&)> onFocus;
  // Returned by IsActiveWindow, Covered and Shown. A test flips them to stand for a dialog that
  // has lost activation, is hidden behind another window, or is not on screen.
  bool active = true;
  bool covered = false;
  bool shown = true;

  // The form starts with equal bounds and designed sizes of 640 by 440, five pages with the FTP ID
  // page active, and four and two grid columns.
  MemSetupView() {
    form.bounds = form.designed = {0, 0, 640, 440};
    pages.pages = 5;
    pages.active = pgFtpId;  // the page the dialog was designed on
    stringGridTcp.cols = 4;
    stringGridAlias.cols = 2;
  }

  FormView& Form() override { return form; }
  PageControl& TabbedNotebook1() override { return pages; }
  Button& OKBtn() override { return okBtn; }
  Button& CancelBtn() override { return cancelBtn; }
  RadioGroup& RadioGroupSuUpDown() override { return radioGroupSuUpDown; }
  Label& LabelFtp() override { return labelFtp; }
  ComboBox& ComboBoxSuFtp() override { return comboBoxSuFtp; }
  ComboBox& ComboBoxJobName() override { return comboBoxJobName; }
  Memo& MemoFtpCommands() override { return memoFtpCommands; }
  Memo& MemoOpening() override { return memoOpening; }
  Memo& MemoClosing() override { return memoClosing; }
  CheckBox& CheckBoxEmptyOpenClose() override { return checkBoxEmptyOpenClose; }
  Grid& StringGridTcp() override { return stringGridTcp; }
  Grid& StringGridAlias() override { return stringGridAlias; }
  EditField& EditRunJob() override { return editRunJob; }
  Button& BitBtnFile() override { return bitBtnFile; }
  ComboBox& ComboBoxRunJobParms() override { return comboBoxRunJobParms; }
  EditField& EditUseINI() override { return editUseINI; }
  Button& BitBtnUseIni() override { return bitBtnUseIni; }
  CheckBox& CheckBoxDeleteScript() override { return checkBoxDeleteScript; }
  CheckBox& CheckBoxAutoExit() override { return checkBoxAutoExit; }
  CheckBox& CheckBoxReadOnly() override { return checkBoxReadOnly; }
  CheckBox& CheckBoxEditScript() override { return checkBoxEditScript; }
  EditField& EditRunTimeOut() override { return editRunTimeOut; }
  CheckBox& CheckBoxVerifySize() override { return checkBoxVerifySize; }
  CheckBox& CheckBoxUploadTempName() override { return checkBoxUploadTempName; }
  CheckBox& CheckBoxNotifyOnFailure() override { return checkBoxNotifyOnFailure; }
  CheckBox& CheckBoxPasswordKeyring() override { return checkBoxPasswordKeyring; }
  Label& LabelTrustedPin() override { return labelTrustedPin; }
  Button& BitBtnForgetPin() override { return bitBtnForgetPin; }
  EditField& EditConnectRetries() override { return editConnectRetries; }
  EditField& EditConnectRetryDelay() override { return editConnectRetryDelay; }
  std::string FocusedControl() const override { return focused; }
  // The name is recorded, and a grid's editor opened, before onFocus runs. A listener therefore
  // sees the new focus and the open editor.
  void FocusControl(const std::string& name) override {
    focused = name;
    if (name == "StringGridTcp") stringGridTcp.EditCurrent();
    if (name == "StringGridAlias") stringGridAlias.EditCurrent();
    if (onFocus) onFocus(name);
  }
  bool IsActiveWindow() const override { return active; }
  bool Covered() const override { return covered; }
  bool Shown() const override { return shown; }
};

}  // namespace ostrel
