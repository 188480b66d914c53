// The Setup dialog's frame: loading on the first focus entry, the backups,
// the page memory, page changes, OK, the Cancel routine and the close
// handler. The main window's Setup command creates the rules for each
// opening and hands them to the dialog view (Dialogs::OpenSetupDialog),
// which attaches itself and forwards every event to Dispatch; each runs
// inside Handle so that an operation reaches the disk once. The pages' own
// rules are the page objects; the outcome is what the main window acts on
// afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/setup/alias_page.h"
#include "ui/setup/ftp_id_page.h"
#include "ui/setup/open_close_page.h"
#include "ui/setup/options_page.h"
#include "ui/setup/script_detail_page.h"
#include "ui/setup/setup_control.h"
#include "ui/setup/setup_host.h"
#include "ui/setup/setup_page_services.h"
#include "ui/setup/setup_store_presenter.h"
#include "ui/setup/setup_view.h"
#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

class SetupRules final : public SetupStoreServices {
 public:
  // page: the page memory the dialog opens on ("{page},{control}"), as the
  // caller has just written it to Options/SetUpPage. host: the window that
  // opens the dialog; help: where the Help button and F1 go (may be null).
  SetupRules(std::string page, SetupHost& host, Dialogs& dialogs, HelpViewer* help);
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
  SetupView& View() override { return *view_; }

  // Every event of the dialog's view: the one entry point of the rules.
  // Answers what the view must know: whether the dialog closes (Close),
  // the grid's move is allowed (SelectCell) or the key was consumed
  // (KeyDown, KeyPress); true for the rest.
  bool Dispatch(SetupControl control, const SetupInput& input);
  bool Dispatch(SetupControl control, SetupEvent event) {
    return Dispatch(control, SetupInput{event});
  }
  // F1 with the focus on a control whose help topic is helpContext (0: none).
  void HelpKey(int helpContext);
  // Whether the dialog counts as the active window: it does while its pages
  // load, before the window system has activated it, unless a window opened
  // over it has taken its place.
  bool DialogActive() const override;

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
  // OK's refusal still waits for the close attempt it made.
  bool OkRefused() const { return okRefused_; }
  void SetOutcome(SetupOutcome outcome) { outcome_ = outcome; }
  SetupHost& Host() override { return host_; }
  JobStore& Jobs() override { return host_.Jobs(); }
  TIniFile& Store() override { return host_.Jobs().Store(); }
  TIniVal& Values() override { return host_.Values(); }
  StoreContext& Context() { return host_.Context(); }
  ChangeMarkers& Marks() override { return host_.Context().marks; }
  SetupStorePresenter StorePresenter() override { return {*view_, Jobs(), Context()}; }
  ComboCommit& Boxes() override { return host_.Boxes(); }
  EditState& Edit() override { return host_.Boxes().Edit(); }
  Dialogs& DialogsOf() override { return dialogs_; }
  HelpViewer* Help() { return help_; }
  // The message helper, logged (with the program's log file) or not.
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                        const std::string& title, bool logged = true) override;
  // The Setup dialog's combo boxes as the commit step sees them.
  BoxBinding SuFtpBox() override;
  BoxBinding JobNameBox() override;
  BoxBinding ParmsBox() override;
  void ShowPage(SetupPage page) override;
  // Enables or disables the main window's Undo item.
  void SetUndoEnabled(bool enabled) override { host_.SetUndoEnabled(enabled); }

  ScriptDetailPage& ScriptDetail() { return *scriptDetail_; }
  OpenClosePage& OpenClose() { return *openClose_; }
  FtpIdPage& FtpId() { return *ftpId_; }
  AliasPage& Alias() { return *alias_; }
  OptionsPage& Options() { return *options_; }

 private:
  void Load();
  // The focus moved to now: the control left and the one entered each run
  // their handlers, the left one's first.
  void FocusMoved(SetupControl now);
  void ControlEntered(SetupControl control);
  void ControlLeft(SetupControl control, SetupControl next);
  // Enter that no control took presses OK, but only after the focus has
  // left the control, so that what was typed there is committed first.
  void EnterKey(SetupControl focused);
  // Runs the close handler once per attempt; a close asked for while it
  // runs (it closes the view itself) is left to the attempt under way.
  bool CloseRequested();
  bool ControlEvent(SetupControl control, const SetupInput& input);
  void ApplyPageMemory();
  void PutFocusIn(int page, int control);
  void Backup();
  // Asks the view to close; the close handler then decides.
  void CloseView();

  std::string page_;
  SetupHost& host_;
  Dialogs& dialogs_;
  HelpViewer* help_;
  SetupView* view_ = nullptr;
  SetupOutcome outcome_ = SetupOutcome::Pending;
  // OK found the Script Detail page without an FTP ID: the close that OK
  // asks for keeps the dialog open on that page instead.
  bool okRefused_ = false;
  SetupControl focused_ = SetupControl::None;  // the control last seen with the focus
  bool loading_ = false;                       // the pages load as the dialog comes up
  bool deciding_ = false;                      // inside a close attempt
  int shownPage_ = -1;
  bool closing_ = false;  // inside the close handler
  bool closed_ = false;
  std::unique_ptr<ScriptDetailPage> scriptDetail_;
  std::unique_ptr<OpenClosePage> openClose_;
  std::unique_ptr<FtpIdPage> ftpId_;
  std::unique_ptr<AliasPage> alias_;
  std::unique_ptr<OptionsPage> options_;
};

}  // namespace ostrel
