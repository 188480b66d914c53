/*
 * Keeps one table of the setup dialog's controls, each with its widget name, the kind of focus it
 * takes and its help number, and answers lookups from it. The enum-based lookups go through Facts;
 * a name is first turned into the enum by SetupControlNamed, so every name-based answer rests on
 * that exact match. Each lookup scans the table in order, and a control or name missing from it
 * gets a neutral answer: an empty name, FocusKind::Other, help number 0 or SetupControl::None.
 */
#include "ui/setup/setup_control.h"

namespace ostrel {

namespace {

// One row of the table; a control appears in one row only, so the first match found is the one
// used.
struct ControlFacts {
  SetupControl control;
  const char* name;
  FocusKind kind;
  // The two Browse buttons share 100, and the notebook row holds 0, the same value an unknown name
  // gets.
  int helpContext;
};
// The same numbers the dialog gives its widgets, so that F1 and pop-up Help agree.
constexpr ControlFacts kControls[] = {
    {SetupControl::TabbedNotebook1, "TabbedNotebook1", FocusKind::Other, 0},
    {SetupControl::RadioGroupSuUpDown, "RadioGroupSuUpDown", FocusKind::Other, 82},
    {SetupControl::ComboBoxSuFtp, "ComboBoxSuFtp", FocusKind::ComboBox, 83},
    {SetupControl::ComboBoxJobName, "ComboBoxJobName", FocusKind::ComboBox, 84},
    {SetupControl::MemoFtpCommands, "MemoFtpCommands", FocusKind::Memo, 85},
    {SetupControl::MemoOpening, "MemoOpening", FocusKind::Memo, 87},
    {SetupControl::MemoClosing, "MemoClosing", FocusKind::Memo, 88},
    {SetupControl::CheckBoxEmptyOpenClose, "CheckBoxEmptyOpenClose", FocusKind::Other, 89},
    {SetupControl::StringGridTcp, "StringGridTcp", FocusKind::Grid, 90},
    {SetupControl::StringGridAlias, "StringGridAlias", FocusKind::Grid, 91},
    {SetupControl::EditRunJob, "EditRunJob", FocusKind::EditField, 93},
    {SetupControl::ComboBoxRunJobParms, "ComboBoxRunJobParms", FocusKind::ComboBox, 94},
    {SetupControl::EditUseINI, "EditUseINI", FocusKind::EditField, 95},
    {SetupControl::CheckBoxDeleteScript, "CheckBoxDeleteScript", FocusKind::Other, 96},
    {SetupControl::CheckBoxAutoExit, "CheckBoxAutoExit", FocusKind::Other, 97},
    {SetupControl::CheckBoxReadOnly, "CheckBoxReadOnly", FocusKind::Other, 98},
    {SetupControl::CheckBoxEditScript, "CheckBoxEditScript", FocusKind::Other, 99},
    {SetupControl::EditRunTimeOut, "EditRunTimeOut", FocusKind::EditField, 108},
    {SetupControl::CheckBoxVerifySize, "CheckBoxVerifySize", FocusKind::Other, 131},
    {SetupControl::CheckBoxUploadTempName, "CheckBoxUploadTempName", FocusKind::Other, 132},
    {SetupControl::CheckBoxNotifyOnFailure, "CheckBoxNotifyOnFailure", FocusKind::Other, 135},
    {SetupControl::CheckBoxShowPasswords, "CheckBoxShowPasswords", FocusKind::Other, 160},
    {SetupControl::CheckBoxPasswordKeyring, "CheckBoxPasswordKeyring", FocusKind::Other, 161},
    {SetupControl::EditConnectRetries, "EditConnectRetries", FocusKind::EditField, 133},
    {SetupControl::EditConnectRetryDelay, "EditConnectRetryDelay", FocusKind::EditField, 134},
    {SetupControl::BitBtnFile, "BitBtnFile", FocusKind::Other, 100},
    {SetupControl::BitBtnUseIni, "BitBtnUseIni", FocusKind::Other, 100},
    {SetupControl::BitBtnForgetPin, "BitBtnForgetPin", FocusKind::Other, 155},
    {SetupControl::OKBtn, "OKBtn", FocusKind::Other, 101},
    {SetupControl::CancelBtn, "CancelBtn", FocusKind::Other, 102},
    {SetupControl::HelpBtn, "HelpBtn", FocusKind::Other, 80},
};

// A linear scan over the table; returns nullptr for a control without a row, such as
// SetupControl::None.
const ControlFacts* Facts(SetupControl control) {
  for (const ControlFacts& c : kControls)
    if (c.control == control) return &c;
  return nullptr;
}

}  // namespace

const char* SetupControlName(SetupControl control) {
  const ControlFacts* c = Facts(control);
  return c ? c->name : "";
}

// The comparison is exact and case-sensitive: "EditUseINI" gives SetupControl::EditUseINI, but
// "edituseini" gives SetupControl::None.
SetupControl SetupControlNamed(const std::string& name) {
  for (const ControlFacts& c : kControls)
    if (name == c.name) return c.control;
  return SetupControl::None;
}

FocusKind SetupControlKind(SetupControl control) {
  const ControlFacts* c = Facts(control);
  return c ? c->kind : FocusKind::Other;
}

// The name goes through SetupControlNamed, then Facts: "EditUseINI" gives 95, while an unknown
// name becomes None, which has no row, so the result is 0.
int SetupHelpContext(const std::string& control) {
  const ControlFacts* c = Facts(SetupControlNamed(control));
  return c ? c->helpContext : 0;
}

// Only these six are buttons; check boxes, edit fields, grids and all other controls give false.
bool IsSetupButton(SetupControl control) {
  switch (control) {
    case SetupControl::OKBtn:
    case SetupControl::CancelBtn:
    case SetupControl::HelpBtn:
    case SetupControl::BitBtnFile:
    case SetupControl::BitBtnUseIni:
    case SetupControl::BitBtnForgetPin:
      return true;
    default:
      return false;
  }
}

}  // namespace ostrel
