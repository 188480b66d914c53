#include "ui/main/setup_opening.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

// The Edit commands exist once start-up has made the selection model;
// before that there is nothing for the dialog to tell them.
void MainSetupHost::SetEditFocus(std::function<FocusedTarget()> focused) {
  if (EditCommands* commands = main_.Commands()) commands->activeFocus = std::move(focused);
}

void MainSetupHost::EnableRunButtons() {
  main_.View().BitBtnRun().SetEnabled(true);
  main_.View().BitBtnEditScript().SetEnabled(true);
}

bool MainSetupHost::TakeUndoDone() {
  EditCommands* commands = main_.Commands();
  if (!commands || !commands->undoDone) return false;
  commands->undoDone = false;
  return true;
}

void MainSetupHost::MarkUndoDone() {
  if (EditCommands* commands = main_.Commands()) commands->undoDone = true;
}

void InstallSetupDialog(FormMainRules& main, Dialogs& dialogs, HelpViewer* help) {
  main.SetSetupDialog([&main, &dialogs, help] {
    MainSetupHost host(main);
    SetupRules rules(main.Jobs().Store().ReadString("Options", "SetUpPage", "0,0"), host, dialogs,
                     help);
    dialogs.OpenSetupDialog(rules);
    return rules.Outcome();
  });
}

}  // namespace ostrel
