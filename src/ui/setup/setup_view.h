// The Setup dialog's controls, as its rules reach them. The Qt dialog
// implements this over real widgets; tests use MemSetupView. Control names
// are the ones FocusedControl and FocusControl use.
#pragma once

#include <string>

#include "view/controls.h"

namespace ostrel {

// Page indexes of the dialog, in tab order.
enum SetupPage { pgScriptDetail = 0, pgOpenClose = 1, pgFtpId = 2, pgAlias = 3, pgOptions = 4 };

class SetupView {
 public:
  virtual ~SetupView() = default;

  virtual FormView& Form() = 0;
  virtual PageControl& TabbedNotebook1() = 0;
  virtual Button& OKBtn() = 0;
  virtual Button& CancelBtn() = 0;

  // Script Detail
  virtual RadioGroup& RadioGroupSuUpDown() = 0;
  virtual Label& LabelFtp() = 0;
  virtual ComboBox& ComboBoxSuFtp() = 0;
  virtual ComboBox& ComboBoxJobName() = 0;
  virtual Memo& MemoFtpCommands() = 0;

  // Script Open/Close
  virtual Memo& MemoOpening() = 0;
  virtual Memo& MemoClosing() = 0;
  virtual CheckBox& CheckBoxEmptyOpenClose() = 0;

  // FTP ID: row 0 is the header row.
  virtual Grid& StringGridTcp() = 0;
  // What the grid's current FTP ID trusts, and the button that forgets it.
  virtual Label& LabelTrustedPin() = 0;
  virtual Button& BitBtnForgetPin() = 0;

  // Alias: row 0 is the header row, rows 1 to 3 the built-in aliases.
  virtual Grid& StringGridAlias() = 0;

  // Options
  virtual EditField& EditRunJob() = 0;
  virtual Button& BitBtnFile() = 0;
  virtual ComboBox& ComboBoxRunJobParms() = 0;
  virtual EditField& EditUseINI() = 0;
  virtual Button& BitBtnUseIni() = 0;
  virtual CheckBox& CheckBoxDeleteScript() = 0;
  virtual CheckBox& CheckBoxAutoExit() = 0;
  virtual CheckBox& CheckBoxReadOnly() = 0;
  virtual CheckBox& CheckBoxEditScript() = 0;
  // Seconds the FTP program may run before it is stopped; empty: no limit.
  virtual EditField& EditRunTimeOut() = 0;
  // What the FTP program does to keep each transfer whole.
  virtual CheckBox& CheckBoxVerifySize() = 0;
  virtual CheckBox& CheckBoxUploadTempName() = 0;
  virtual CheckBox& CheckBoxNotifyOnFailure() = 0;
  // Where the store's passwords live: the store, or the desktop keyring.
  virtual CheckBox& CheckBoxPasswordKeyring() = 0;
  virtual EditField& EditConnectRetries() = 0;
  virtual EditField& EditConnectRetryDelay() = 0;

  // The name of the dialog's control that has the focus ("StringGridTcp",
  // "OKBtn", ...), or "" when none has.
  virtual std::string FocusedControl() const = 0;
  // Moves the focus to the named control; a grid gets it with its cell
  // editor open on the current cell.
  virtual void FocusControl(const std::string& name) = 0;
  // Whether the window system has made the dialog the active window (a
  // message box on top of it has not).
  virtual bool IsActiveWindow() const = 0;
  // Whether a modal window other than the dialog is open.
  virtual bool Covered() const = 0;
  // Whether the dialog is on the screen.
  virtual bool Shown() const = 0;
};

}  // namespace ostrel
