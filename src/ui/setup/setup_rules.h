// The Setup dialog's frame: loading on the first focus entry, the backups,
// the page memory, page changes, OK, the Cancel routine and the close
// handler. The main window's Setup command creates the rules for each
// opening and hands them to the dialog view (Dialogs::OpenSetupDialog),
// which attaches itself and forwards its events, each inside Handle so that
// an operation reaches the disk once. The pages' own rules are the page
// objects; the outcome is what the main window acts on afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/main/focused_target.h"
#include "ui/main/form_main_rules.h"
#include "ui/setup/alias_page.h"
#include "ui/setup/ftp_id_page.h"
#include "ui/setup/open_close_page.h"
#include "ui/setup/options_page.h"
#include "ui/setup/script_detail_page.h"
#include "ui/setup/setup_store_presenter.h"
#include "ui/setup/setup_view.h"
#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

// What the dialog reaches beyond its own controls.
struct SetupEnv {
  FormMainRules& main;
  Dialogs& dialogs;
  HelpViewer* help = nullptr;
};

class SetupRules {
 public:
  // page: the page memory the dialog opens on ("{page},{control}"), as the
  // caller has just written it to Options/SetUpPage. Without env (tests of
  // the callers that only script the outcome) nothing is loaded or saved.
  explicit SetupRules(std::string page, SetupEnv* env = nullptr);
  ~SetupRules();
  SetupRules(const SetupRules&) = delete;
  SetupRules& operator=(const SetupRules&) = delete;

  const std::string& Page() const { return page_; }
  // Pending until the dialog closes through OK, Cancel or the close box.
  SetupOutcome Outcome() const { return outcome_; }

  // The view attaches itself once its widgets exist, before it is shown;
  // it stays attached until the dialog is gone.
  void Attach(SetupView& view);
  bool HasView() const { return view_ != nullptr; }
  bool HasEnv() const { return env_ != nullptr; }
  SetupView& View() { return *view_; }

  // Runs one event of the dialog as one user-level operation: errors are
  // reported, and what it changed in the store reaches the disk once.
  void Handle(const std::function<void()>& operation);

  // ---- Frame events ----
  // The focus entered the page control: loads the pages the first time.
  void TabbedNotebook1Enter();
  // The shown page became newPage.
  void TabbedNotebook1Change(int newPage);
  void OKBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();
  // Every close (button, close box, Escape). False keeps the dialog open.
  bool FormClose();
  // A confirmed change of the store file: the program must end, so the
  // dialog closes as OK at once and the main window then exits.
  void StoreFileChanged();
  // The Edit menu state: a control of the dialog got or lost the focus, or
  // the user changed the text of a memo or edit box.
  void ControlEnter(const std::string& control);
  void ControlExit(const std::string& control);
  void TextChanged(const std::string& control);

  // The focused control as the Edit commands see it, while the dialog is active.
  FocusedTarget Focused();

  // ---- What the pages share ----
  enum class Sender { OKBtn, CancelBtn };
  void CancelRoutine(Sender sender);
  bool Loaded() const;
  int& OkRefused() { return okRefused_; }
  void SetOutcome(SetupOutcome outcome) { outcome_ = outcome; }
  FormMainRules& Main() { return env_->main; }
  MainWindowView& MainView() { return env_->main.View(); }
  JobStore& Jobs() { return env_->main.Jobs(); }
  TIniFile& Store() { return env_->main.Jobs().Store(); }
  TIniVal& Values() { return env_->main.Values(); }
  StoreContext& Context() { return env_->main.Context(); }
  SetupStorePresenter StorePresenter() { return {*view_, Jobs(), Context()}; }
  MainSelection& Selection() { return env_->main.Selection(); }
  EditState& Edit() { return env_->main.Selection().Edit(); }
  Dialogs& DialogsOf() { return env_->dialogs; }
  HelpViewer* Help() { return env_->help; }
  // The message helper, logged (with the program's log file) or not.
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                        const std::string& title, bool logged = true);
  // The Setup dialog's combo boxes as the commit step sees them.
  BoxBinding SuFtpBox();
  BoxBinding JobNameBox();
  BoxBinding ParmsBox();
  // Enables or disables the main window's Undo item.
  void SetUndoEnabled(bool enabled);

  ScriptDetailPage& ScriptDetail() { return *scriptDetail_; }
  OpenClosePage& OpenClose() { return *openClose_; }
  FtpIdPage& FtpId() { return *ftpId_; }
  AliasPage& Alias() { return *alias_; }
  OptionsPage& Options() { return *options_; }

 private:
  void Load();
  void ApplyPageMemory();
  void PutFocusIn(int page, int control);
  void Backup();
  // Asks the view to close; the close handler then decides.
  void CloseView();

  std::string page_;
  SetupEnv* env_;
  SetupView* view_ = nullptr;
  SetupOutcome outcome_ = SetupOutcome::Pending;
  int okRefused_ = 0;
  int shownPage_ = -1;
  bool closing_ = false;  // inside the close handler
  bool closed_ = false;
  std::unique_ptr<ScriptDetailPage> scriptDetail_;
  std::unique_ptr<OpenClosePage> openClose_;
  std::unique_ptr<FtpIdPage> ftpId_;
  std::unique_ptr<AliasPage> alias_;
  std::unique_ptr<OptionsPage> options_;
};

// The main window's Setup command opens the dialog through this: rules for
// the opening, shown by dialogs, with help for their Help buttons.
void InstallSetupDialog(FormMainRules& main, Dialogs& dialogs, HelpViewer* help);

}  // namespace ostrel
