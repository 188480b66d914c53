// The main window's Edit, File > Setup and Help commands. Each Edit command
// acts on the focused control of the active window: Add, Change and Delete on
// a combo box put the commit step into a mode and let it do the work; on the
// job list they reach the job index and the Setup dialog. The Setup command
// commits what is pending, opens the dialog and brings the main window back
// in step with what the dialog left.
#pragma once

#include <functional>
#include <string>

#include "store/ini_val.h"
#include "store/job_store.h"
#include "store/session.h"
#include "store/store_context.h"
#include "ui/history/history_rules.h"
#include "ui/main/focused_target.h"
#include "ui/main/main_window_view.h"
#include "ui/main/selection_model.h"
#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

class ScheduleRules;

// What the commands reach beyond the store and the windows. Any may be left
// empty: the command that needs it then does nothing.
struct EditServices {
  Clipboard* clipboard = nullptr;
  HelpViewer* help = nullptr;
  std::function<void()> about;  // shows the About box
  std::function<void()> exit;   // Exit: keeps the placement and closes the program
  // Shows the Setup dialog modally and returns how it ended. The Setup
  // dialog's rules provide it (InstallSetupDialog); left empty, Setup opens
  // nothing and counts as cancelled.
  std::function<SetupOutcome()> setupDialog;
  // Shows the run history window, not modal: one window, brought to the
  // front with what it is asked to show when it is open already. Left
  // empty, File > Run history… is disabled.
  std::function<void(const HistoryWindowRequest&)> history;
  // Shows the Schedule dialog modally over rules made for the opening. Left
  // empty, File > Schedule… is disabled.
  std::function<void(ScheduleRules&)> schedule;
};

class EditCommands {
 public:
  // Sets selection.openSetup to SetupOn, so that the double-clicks and the
  // run request open Setup through here.
  EditCommands(MainWindowView& view, MainSelection& selection, JobStore& jobs,
               StoreContext& context, TIniVal& values, Session& state, Dialogs& dialogs,
               EditServices& services);

  // The active window's focused control. The Setup dialog and the script
  // viewer set this while they are active; empty means the main window.
  std::function<FocusedTarget()> activeFocus;
  FocusedTarget Focused();

  // A menu is about to open ("EditMenu", "PopupMenu", "FileMenu"); false for
  // a menu these commands do not prepare.
  bool MenuOpen(const std::string& menu);
  // Runs the command that a menu item or button of that name stands for;
  // false when it is not one of these commands (Run, View script, Exit).
  bool Command(const std::string& sender);

  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void Add();
  void Change();
  void Delete();
  void SelectAll();
  // File > Setup and the Setup button: opens on the remembered page.
  void Setup();
  // Every other request for Setup comes through here (double-clicks, the run
  // request's offers to fix a fault, the script builder's missing detail
  // lines): writes page to the page memory, then does what Setup() does.
  // Returns the dialog's outcome.
  SetupOutcome SetupOn(const std::string& page);
  void HelpContents();
  void HelpIndex();
  void About();
  // Help on the focused control.
  void PopupHelp();

  // The outcome of the last Setup dialog.
  SetupOutcome LastSetupOutcome() const { return setupOutcome_; }
  // Set by Undo; the Setup dialog's memos read and clear it, so that the
  // change that the undo itself causes does not re-enable Undo.
  bool undoDone = false;

 private:
  std::uint16_t Ask(const std::string& text, MsgKind kind, unsigned buttons,
                    const std::string& title);
  void AddToComboBox(const FocusedTarget& t);
  void StartChange(const BoxBinding& box);
  void DeleteInList(const FocusedTarget& t);
  void DeleteInComboBox(const FocusedTarget& t);
  std::string NewBoxName(const BoxBinding& box);
  std::string FirstSelectedJob() const;
  void RefreshAfterSetup(const std::string& dirFtp);

  MainWindowView& view_;
  MainSelection& selection_;
  JobStore& jobs_;
  StoreContext& context_;
  TIniVal& values_;
  Session& state_;
  Dialogs& dialogs_;
  EditServices& services_;
  SetupOutcome setupOutcome_ = SetupOutcome::Pending;
};

}  // namespace ostrel
