// Which rule each event of the Setup dialog stands for. The view only names
// the control and the event; the choice, the focus the dialog last saw and
// the guards around loading and closing are decided here, so that they are
// tested without a display.
#include "ui/help/help_request.h"
#include "ui/setup/setup_rules.h"

namespace ostrel {

bool SetupRules::Dispatch(SetupControl control, const SetupInput& input) {
  using E = SetupEvent;
  switch (input.event) {
    case E::Show:
      Handle([&] { TabbedNotebook1Enter(); });
      return true;
    case E::Close:
      return CloseRequested();
    case E::Focus:
      FocusMoved(control);
      return true;
    case E::EnterKey:
      EnterKey(control);
      return true;
    default: {
      bool answer = false;
      Handle([&] { answer = ControlEvent(control, input); });
      return answer;
    }
  }
}

void SetupRules::HelpKey(int helpContext) { ShowHelpFor(help_, helpContext); }

// Another window taking the keyboard (a message box, a drop-down list) does
// not leave the control, so the view reports only moves inside the dialog;
// coming back to the same control enters nothing.
void SetupRules::FocusMoved(SetupControl now) {
  if (now == focused_) return;
  const SetupControl left = focused_;
  focused_ = now;
  if (left != SetupControl::None) Handle([&] { ControlLeft(left, now); });
  // The exit may have sent the focus elsewhere; that move entered it already.
  if (focused_ != now || now == SetupControl::None) return;
  Handle([&] { ControlEntered(now); });
}

void SetupRules::ControlEntered(SetupControl control) {
  ControlEnter(SetupControlName(control));
  if (control == SetupControl::StringGridTcp) ftpId_->StringGridTcpEnter();
  if (control == SetupControl::StringGridAlias) alias_->StringGridAliasEnter();
}

void SetupRules::ControlLeft(SetupControl control, SetupControl next) {
  const std::string nextName = SetupControlName(next);
  switch (control) {
    case SetupControl::StringGridTcp:
      ftpId_->StringGridTcpExit(nextName);
      break;
    case SetupControl::StringGridAlias:
      alias_->StringGridAliasExit(nextName);
      break;
    case SetupControl::MemoFtpCommands:
      scriptDetail_->MemoFtpCommandsExit(nextName);
      break;
    case SetupControl::EditUseINI:
      options_->EditUseINIExit(nextName);
      break;
    case SetupControl::EditRunTimeOut:
    case SetupControl::EditConnectRetries:
    case SetupControl::EditConnectRetryDelay:
      options_->EditNumberExit(SetupControlName(control), nextName);
      break;
    case SetupControl::ComboBoxSuFtp:
      scriptDetail_->ComboBoxSuFtpExit();
      break;
    case SetupControl::ComboBoxJobName:
      scriptDetail_->ComboBoxJobNameExit();
      break;
    case SetupControl::ComboBoxRunJobParms:
      options_->ComboBoxRunJobParmsExit();
      break;
    default:
      break;
  }
  ControlExit(SetupControlName(control));
}

void SetupRules::EnterKey(SetupControl focused) {
  if (!view_) return;
  // A focused button takes Enter as its own click.
  if (IsSetupButton(focused)) {
    Dispatch(focused, SetupEvent::Click);
    return;
  }
  Button& ok = view_->OKBtn();
  if (!ok.Enabled() || !ok.Visible()) return;
  view_->FocusControl(SetupControlName(SetupControl::OKBtn));
  // Leaving the field may have refused its value (the focus stays there)
  // or closed the dialog; then OK is not pressed.
  if (view_->Shown() && SetupControlNamed(view_->FocusedControl()) == SetupControl::OKBtn)
    Dispatch(SetupControl::OKBtn, SetupEvent::Click);
}

bool SetupRules::CloseRequested() {
  if (deciding_) return false;
  bool close = true;
  deciding_ = true;
  Handle([&] { close = FormClose(); });
  deciding_ = false;
  return close;
}

bool SetupRules::ControlEvent(SetupControl control, const SetupInput& in) {
  using C = SetupControl;
  using E = SetupEvent;
  const E e = in.event;
  const std::string name = SetupControlName(control);
  switch (control) {
    case C::TabbedNotebook1:
      if (e == E::Click) TabbedNotebook1Change(in.page);
      break;
    case C::OKBtn:
      if (e == E::Click) OKBtnClick();
      break;
    case C::CancelBtn:
      if (e == E::Click) CancelBtnClick();
      break;
    case C::HelpBtn:
      if (e == E::Click) HelpBtnClick();
      break;
    case C::RadioGroupSuUpDown:
      if (e == E::Click) scriptDetail_->RadioGroupSuUpDownClick();
      break;
    case C::ComboBoxSuFtp:
      if (e == E::Change) scriptDetail_->ComboBoxSuFtpChange();
      if (e == E::Pick) scriptDetail_->ComboBoxSuFtpPick();
      if (e == E::DblClick) scriptDetail_->ComboBoxSuFtpDblClick();
      break;
    case C::ComboBoxJobName:
      if (e == E::Change) scriptDetail_->ComboBoxJobNameChange();
      if (e == E::Pick) scriptDetail_->ComboBoxJobNamePick();
      if (e == E::DropDown) scriptDetail_->ComboBoxJobNameDropDown();
      break;
    case C::ComboBoxRunJobParms:
      if (e == E::Change) options_->ComboBoxRunJobParmsChange();
      if (e == E::Pick) options_->ComboBoxRunJobParmsPick();
      break;
    case C::MemoFtpCommands:
      if (e == E::Change) TextChanged(name);
      if (e != E::KeyDown) break;
      // Tab moves the focus out of the memo and edits nothing; every key
      // goes on to the memo itself.
      if (in.key.key != vkTab) scriptDetail_->MemoFtpCommandsKeyDown(in.key);
      return false;
    case C::MemoOpening:
    case C::MemoClosing:
    case C::EditRunTimeOut:
    case C::EditConnectRetries:
    case C::EditConnectRetryDelay:
      if (e == E::Change) TextChanged(name);
      break;
    case C::EditRunJob:
      if (e == E::Change) TextChanged(name);
      if (e == E::DblClick) options_->EditRunJobDblClick();
      break;
    case C::EditUseINI:
      if (e == E::Change) TextChanged(name);
      if (e == E::DblClick) options_->EditUseINIDblClick();
      break;
    case C::CheckBoxEmptyOpenClose:
      if (e == E::Click) openClose_->CheckBoxEmptyOpenCloseClick();
      break;
    case C::CheckBoxDeleteScript:
    case C::CheckBoxAutoExit:
    case C::CheckBoxReadOnly:
    case C::CheckBoxEditScript:
    case C::CheckBoxVerifySize:
    case C::CheckBoxUploadTempName:
    case C::CheckBoxNotifyOnFailure:
    case C::CheckBoxPasswordKeyring:
      if (e == E::Click) options_->CheckBoxClick(name);
      break;
    case C::BitBtnFile:
      if (e == E::Click) options_->BitBtnFileClick();
      break;
    case C::BitBtnUseIni:
      if (e == E::Click) options_->BitBtnUseIniClick();
      break;
    case C::StringGridTcp:
      if (e == E::EditText) ftpId_->StringGridTcpSetEditText(in.col, in.row, in.text);
      if (e == E::SelectCell) return ftpId_->StringGridTcpSelectCell(in.col, in.row);
      break;
    case C::BitBtnForgetPin:
      if (e == E::Click) ftpId_->BitBtnForgetPinClick();
      break;
    case C::StringGridAlias:
      if (e == E::EditText) alias_->StringGridAliasSetEditText(in.col, in.row, in.text);
      if (e == E::SelectCell) return alias_->StringGridAliasSelectCell(in.col, in.row);
      if (e == E::KeyDown) return alias_->StringGridAliasKeyDown(in.key);
      if (e == E::KeyPress) return alias_->StringGridAliasKeyPress(in.typed);
      break;
    // Whether passwords show is the grid's own matter: nothing to store.
    case C::CheckBoxShowPasswords:
    case C::None:
      break;
  }
  return true;
}

}  // namespace ostrel
