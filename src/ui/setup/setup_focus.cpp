#include "ui/setup/setup_focus.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

namespace {

struct SetupControl {
  const char* name;
  FocusKind kind;
  int helpContext;
};
// The same numbers the dialog gives its widgets, so that F1 and pop-up Help agree.
constexpr SetupControl kSetupControls[] = {
    {"RadioGroupSuUpDown", FocusKind::Other, 82},
    {"ComboBoxSuFtp", FocusKind::ComboBox, 83},
    {"ComboBoxJobName", FocusKind::ComboBox, 84},
    {"MemoFtpCommands", FocusKind::Memo, 85},
    {"MemoOpening", FocusKind::Memo, 87},
    {"MemoClosing", FocusKind::Memo, 88},
    {"CheckBoxEmptyOpenClose", FocusKind::Other, 89},
    {"StringGridTcp", FocusKind::Grid, 90},
    {"StringGridAlias", FocusKind::Grid, 91},
    {"EditRunJob", FocusKind::EditField, 93},
    {"ComboBoxRunJobParms", FocusKind::ComboBox, 94},
    {"EditUseINI", FocusKind::EditField, 95},
    {"CheckBoxDeleteScript", FocusKind::Other, 96},
    {"CheckBoxAutoExit", FocusKind::Other, 97},
    {"CheckBoxReadOnly", FocusKind::Other, 98},
    {"CheckBoxEditScript", FocusKind::Other, 99},
    {"EditRunTimeOut", FocusKind::EditField, 108},
    {"CheckBoxVerifySize", FocusKind::Other, 131},
    {"CheckBoxUploadTempName", FocusKind::Other, 132},
    {"EditConnectRetries", FocusKind::EditField, 133},
    {"EditConnectRetryDelay", FocusKind::EditField, 134},
    {"BitBtnFile", FocusKind::Other, 100},
    {"BitBtnUseIni", FocusKind::Other, 100},
    {"OKBtn", FocusKind::Other, 101},
    {"CancelBtn", FocusKind::Other, 102},
    {"HelpBtn", FocusKind::Other, 80},
};

}  // namespace

int SetupHelpContext(const std::string& control) {
  for (const SetupControl& c : kSetupControls)
    if (control == c.name) return c.helpContext;
  return 0;
}

FocusedTarget SetupFocus(SetupRules& rules) {
  FocusedTarget t;
  if (!rules.HasView()) return t;
  SetupView& view = rules.View();
  t.name = view.FocusedControl();
  for (const SetupControl& c : kSetupControls) {
    if (t.name != c.name) continue;
    t.kind = c.kind;
    t.helpContext = c.helpContext;
  }
  MainSelection& selection = rules.Selection();
  if (t.name == "ComboBoxSuFtp") {
    t.box = rules.SuFtpBox();
    // An FTP ID added here gets its first job in the job box in turn.
    t.afterAddCommit = [&rules, &selection] { selection.ComboBoxUpdate(rules.JobNameBox()); };
  } else if (t.name == "ComboBoxJobName") {
    t.box = rules.JobNameBox();
  } else if (t.name == "ComboBoxRunJobParms") {
    t.box = rules.ParmsBox();
  }
  if (t.kind == FocusKind::ComboBox)
    t.changed = [&selection, box = t.box] { selection.ComboBoxChange(box); };

  if (t.name == "MemoFtpCommands") {
    t.editor = &view.MemoFtpCommands();
    // Edits through the menu back up the job's lines as typed ones do.
    t.ownKey = [&rules](EditKey key) {
      KeyStroke k;
      k.key = key == EditKey::Delete ? int{vkDelete} : key == EditKey::Cut ? int{'X'} : int{'V'};
      k.ctrl = key != EditKey::Delete;
      rules.ScriptDetail().MemoFtpCommandsKeyDown(k);
    };
  } else if (t.name == "MemoOpening") {
    t.editor = &view.MemoOpening();
  } else if (t.name == "MemoClosing") {
    t.editor = &view.MemoClosing();
  } else if (t.name == "EditRunJob") {
    t.editor = &view.EditRunJob();
  } else if (t.name == "EditUseINI") {
    t.editor = &view.EditUseINI();
  } else if (t.name == "EditRunTimeOut") {
    t.editor = &view.EditRunTimeOut();
  } else if (t.name == "EditConnectRetries") {
    t.editor = &view.EditConnectRetries();
  } else if (t.name == "EditConnectRetryDelay") {
    t.editor = &view.EditConnectRetryDelay();
  } else if (t.name == "StringGridTcp" || t.name == "StringGridAlias") {
    const bool tcp = t.name == "StringGridTcp";
    Grid& grid = tcp ? view.StringGridTcp() : view.StringGridAlias();
    t.grid = &grid;
    t.marker = tcp ? &rules.FtpId().Entry().changed : &rules.Alias().Entry().changed;
    t.changed = [&rules, &grid, tcp] {
      const int col = grid.Col(), row = grid.Row();
      if (tcp)
        rules.FtpId().StringGridTcpSetEditText(col, row, grid.Cell(col, row));
      else
        rules.Alias().StringGridAliasSetEditText(col, row, grid.Cell(col, row));
    };
  }
  return t;
}

}  // namespace ostrel
