// The Setup dialog's controls and the events its view reports, as the
// dialog's rules take them. Each control's name is the one its widget
// carries (and the one the Edit commands and the page memory use); its help
// topic is the one F1 and the pop-up menu's Help show.
#pragma once

#include <string>

#include "ui/setup/focus_target.h"
#include "ui/setup/key_stroke.h"

namespace ostrel {

enum class SetupControl {
  None,  // no control of the dialog, or the dialog itself
  TabbedNotebook1,
  RadioGroupSuUpDown,
  ComboBoxSuFtp,
  ComboBoxJobName,
  MemoFtpCommands,
  MemoOpening,
  MemoClosing,
  CheckBoxEmptyOpenClose,
  StringGridTcp,
  StringGridAlias,
  EditRunJob,
  BitBtnFile,
  ComboBoxRunJobParms,
  EditUseINI,
  BitBtnUseIni,
  CheckBoxDeleteScript,
  CheckBoxAutoExit,
  CheckBoxReadOnly,
  CheckBoxEditScript,
  EditRunTimeOut,
  CheckBoxVerifySize,
  CheckBoxUploadTempName,
  CheckBoxNotifyOnFailure,
  CheckBoxShowPasswords,
  CheckBoxPasswordKeyring,
  EditConnectRetries,
  EditConnectRetryDelay,
  BitBtnForgetPin,
  OKBtn,
  CancelBtn,
  HelpBtn,
};

enum class SetupEvent {
  Show,        // the dialog comes up: its pages load (None)
  Close,       // any attempt to close it (None); Dispatch answers whether it closes
  Focus,       // the focus is now in the control (None: elsewhere in the dialog)
  EnterKey,    // Enter that no control took, with the focus in the control
  Click,       // a button, check box or radio group; the page control: its page changed
  Change,      // a combo box's text, or text the user typed into a memo or edit field
  Pick,        // an entry picked from a combo box's list
  DropDown,    // a combo box's list is about to drop down
  DblClick,
  KeyDown,     // a key reaches the control before it acts on it; Dispatch: consumed
  KeyPress,    // a character typed into a grid; Dispatch: consumed
  EditText,    // a grid's open cell editor now holds text
  SelectCell,  // the user moves to a cell of a grid; Dispatch: the move is allowed
};

// What an event carries besides its control: the page shown (Click on the
// page control), a grid cell and its text, or the key.
struct SetupInput {
  explicit SetupInput(SetupEvent e) : event(e) {}
  SetupEvent event;
  int page = 0;
  int col = 0;
  int row = 0;
  std::string text;
  KeyStroke key;
  char typed = 0;
};

// The control's name ("" for None), and the control by its name (None for
// a name that is not one of the dialog's).
const char* SetupControlName(SetupControl control);
SetupControl SetupControlNamed(const std::string& name);

// The kind of control as the Edit commands see it.
FocusKind SetupControlKind(SetupControl control);
// The help topic of a control of the Setup dialog by its name; 0 for none.
int SetupHelpContext(const std::string& control);

// OK, Cancel, Help, the two Browse buttons and Forget.
bool IsSetupButton(SetupControl control);

}  // namespace ostrel
