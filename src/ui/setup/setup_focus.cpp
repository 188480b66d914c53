/*
 * Builds the target that the main window's Edit commands act on while the Setup dialog is active,
 * starting from the name of the control the view reports as focused. The kind and help topic come
 * from that name. The three combo boxes add their commit binding and a change hook, the memos and
 * edit fields add their editor, and the two grids add the grid, their entry's changed marker and a
 * hook that stores the current cell. The hooks capture the rules and the commit step by reference,
 * so a target is usable only while those objects live.
 */
#include "ui/setup/setup_focus.h"

#include "ui/setup/setup_control.h"
#include "ui/setup/setup_rules.h"

namespace ostrel {

FocusedTarget SetupFocus(SetupRules& rules) {
  FocusedTarget t;
  // With no view attached, the default target is returned.
  if (!rules.HasView()) return t;
  SetupView& view = rules.View();
  t.name = view.FocusedControl();
  t.kind = SetupControlKind(SetupControlNamed(t.name));
  t.helpContext = SetupHelpContext(t.name);
  ComboCommit& selection = rules.Boxes();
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
      // Delete becomes the plain Delete key; Cut becomes Ctrl+X and every other EditKey becomes
      // Ctrl+V, the strokes the memo's key handler already knows.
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
    // Points at the page entry's own changed flag, not at a copy of it.
    t.marker = tcp ? &rules.FtpId().Entry().changed : &rules.Alias().Entry().changed;
    t.changed = [&rules, &grid, tcp] {
      // The cell is read when the hook runs, not when the target was built.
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
