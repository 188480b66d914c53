// The loaded main window of SelectionFixture with the Edit commands over it,
// an in-memory clipboard and help window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "selection_fixture.h"
#include "ui/main/edit_commands.h"
#include "ui/setup/setup_rules.h"

namespace ostrel::test {

class EditFixture : public SelectionFixture {
 protected:
  MemClipboard clipboard;
  MemHelpViewer help;
  EditServices services;
  int exits = 0;
  int abouts = 0;
  std::unique_ptr<EditCommands> commands;

  void Load(const std::string& text = kStore, bool readOnly = false) {
    SelectionFixture::Load(text, readOnly);
    services.clipboard = &clipboard;
    services.help = &help;
    services.exit = [this] { ++exits; };
    services.about = [this] { ++abouts; };
    // The dialog's answer is scripted: no page is loaded or saved here.
    services.setupDialog = [this] {
      return dialogs.ScriptedSetup(jobs->Store().ReadString("Options", "SetUpPage", "0,0"));
    };
    commands = std::make_unique<EditCommands>(window, *selection, *jobs, context, values, state,
                                              dialogs, services);
    window.editMenuUndo.enabled = false;
  }

  void Focus(const std::string& control) { window.focused = control; }
  // Selects exactly the named jobs of the list.
  void SelectJobs(const std::vector<std::string>& names) {
    for (int i = 0; i < window.listBoxJobName.Count(); ++i) {
      bool on = false;
      for (const auto& n : names) on = on || window.listBoxJobName.Item(i) == n;
      window.listBoxJobName.SetSelected(i, on);
    }
  }
  MemMenuItem& Item(const std::string& name) {
    return *static_cast<MemMenuItem*>(window.Menu(name));
  }
};

}  // namespace ostrel::test
