/*
 * Implements the Setup dialog's frame. The constructor builds the five page objects over the rules
 * themselves, and Attach gives the host a callback that reports the focused control. The first
 * focus entry backs up four store sections, loads every page and restores the remembered page and
 * control. OK and Cancel both end in CancelRoutine, which saves the placement and the page memory,
 * drops an unnamed placeholder job and asks the view to close. FormClose then erases the backups,
 * or after a refused OK keeps the dialog open on Script Detail; closing_ stops CloseView and
 * FormClose from calling each other again.
 */
#include "ui/setup/setup_rules.h"

#include <charconv>

#include "startup/placement.h"
#include "store/store_routines.h"
#include "ui/setup/setup_focus.h"

namespace ostrel {

namespace {

// A decimal field of the page memory; anything else reads as -1, which no
// page or control answers to.
int DecimalField(const std::string& text) {
  // An empty field reads as 0. Trailing characters make it -1: "2" gives 2, but "2x" gives -1.
  if (text.empty()) return 0;
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// The control that takes the focus when the page memory names (page, control).
const char* RememberedControl(int page, int control) {
  switch (page) {
    case pgScriptDetail:
      // Control 2 is the job box and control 3 is the script memo; any other number (0, 1 or -1)
      // gives the FTP ID box.
      return control == 2 ? "ComboBoxJobName" : control == 3 ? "MemoFtpCommands" : "ComboBoxSuFtp";
    case pgOpenClose:
      return control == 1 ? "MemoClosing" : "MemoOpening";
    case pgFtpId:
      return "StringGridTcp";
    case pgAlias:
      return "StringGridAlias";
    // Every other page number uses the Options fields, and EditRunJob is the fallback for any
    // control number not listed.
    default:
      switch (control) {
        case 1:
          return "ComboBoxRunJobParms";
        case 2:
          return "EditUseINI";
        case 3:
          return "CheckBoxDeleteScript";
        case 4:
          return "CheckBoxAutoExit";
        case 5:
          return "CheckBoxReadOnly";
        case 6:
          return "CheckBoxEditScript";
        default:
          return "EditRunJob";
      }
  }
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// FtpIdPage receives the Script Detail page, so scriptDetail_ must already exist; the member order
// in the class ensures it. The options page's callback reports a confirmed change of the store
// file.
SetupRules::SetupRules(std::string page, SetupHost& host, Dialogs& dialogs, HelpViewer* help)
    : page_(std::move(page)),
      host_(host),
      dialogs_(dialogs),
      help_(help),
      scriptDetail_(std::make_unique<ScriptDetailPage>(*this)),
      openClose_(std::make_unique<OpenClosePage>(*this)),
      ftpId_(std::make_unique<FtpIdPage>(*this, *scriptDetail_)),
      alias_(std::make_unique<AliasPage>(*this)),
      options_(std::make_unique<OptionsPage>(*this, [this] { StoreFileChanged(); })) {}

SetupRules::~SetupRules() {
  // Rules that were never attached leave the host's Edit focus alone.
  if (!view_) return;
  // The Edit commands go back to the main window.
  Edit().setupOpen = false;
  host_.SetEditFocus(nullptr);
}

void SetupRules::Attach(SetupView& view) {
  view_ = &view;
  Edit().setupOpen = true;
  // The callback captures this, which is why the destructor clears it.
  host_.SetEditFocus([this] { return Focused(); });
}

void SetupRules::Handle(const std::function<void()>& operation) {
  host_.Handle(operation);
}

// The flag lives in the host's shared edit state, and Load sets it.
bool SetupRules::Loaded() const { return host_.Boxes().Edit().setupLoaded; }

bool SetupRules::DialogActive() const {
  if (!view_) return false;
  if (view_->IsActiveWindow()) return true;
  return loading_ && !view_->Covered();
}

std::uint16_t SetupRules::Message(const std::string& text, MsgKind kind, unsigned buttons,
                                  const std::string& title, bool logged) {
  // Logged messages go through the host. Unlogged ones are built here, and an empty title falls
  // back to the kind's standard caption.
  if (logged) return host_.Message(text, kind, buttons, title);
  MessageRequest request;
  request.text = text;
  request.kind = kind;
  request.buttons = buttons;
  request.caption = title.empty() ? StandardCaption(kind) : title;
  return DialogsOf().ShowMessage(request);
}

BoxBinding SetupRules::SuFtpBox() {
  // The FTP and job bindings ask the store presenter for the directory-and-FTP key only when the
  // commit step calls them; the parms box has no such function.
  return {&view_->ComboBoxSuFtp(), BoxKind::SetupFtp, &Values().currentFtp,
          &Context().marks.setupFtpId,
          [this](bool withFtp) { return StorePresenter().DirFtp(withFtp); }};
}
BoxBinding SetupRules::JobNameBox() {
  return {&view_->ComboBoxJobName(), BoxKind::SetupJob, &Values().currentJob,
          &Context().marks.setupJobName,
          [this](bool withFtp) { return StorePresenter().DirFtp(withFtp); }};
}
BoxBinding SetupRules::ParmsBox() {
  return {&view_->ComboBoxRunJobParms(), BoxKind::SetupParm, &Values().currentParms,
          &Context().marks.setupParms, nullptr};
}

// ---- Loading ----

void SetupRules::TabbedNotebook1Enter() {
  // Does nothing once loaded, so a later focus entry does not reload the pages over the user's
  // edits.
  if (!view_ || Loaded()) return;
  loading_ = true;
  Load();
  loading_ = false;
}

void SetupRules::Backup() {
  TIniFile& store = Store();
  // Copies each section under a ~ prefix (Addr to ~Addr, for example) before any page can edit it.
  for (const char* section : {"Parms", "Addr", "FtpUserID", "Password"})
    CopyOrRecaseSection(store, section, std::string("~") + section);
}

void SetupRules::Load() {
  Backup();

  FormView& form = view_->Form();
  form.SetCaption(host_.MainCaption() + " Setup");
  std::string placement = Store().ReadString("Options", "SetupForm", "");
  // With no saved placement, the designed bounds are used, in the same top,left,height,width,0
  // order that CancelRoutine writes.
  if (placement.empty()) {
    const Rect d = form.DesignedBounds();
    placement = std::to_string(d.top) + "," + std::to_string(d.left) + "," +
                std::to_string(d.height) + "," + std::to_string(d.width) + ",0";
  }
  ApplyPlacement(form, placement, false, host_.ScreenSize());

  // Clears the grid entries and both combo boxes, so the pages fill them from the store and not
  // from stale text.
  ftpId_->Entry().Reset();
  alias_->Entry().Reset();
  for (ComboBox* box : {&view_->ComboBoxJobName(), &view_->ComboBoxSuFtp()}) {
    box->SetItemIndex(-1);
    box->SetText("");
  }
  scriptDetail_->JobBackedUp() = false;

  scriptDetail_->Load();
  openClose_->Load();
  ftpId_->Load(true);
  alias_->Load();
  options_->Load();

  // The page memory is applied only after every page has loaded. setupLoaded is set after that, so
  // page changes reported during loading are ignored.
  ApplyPageMemory();
  Edit().setupLoaded = true;
  shownPage_ = view_->TabbedNotebook1().ActivePage();
  SetUndoEnabled(false);
}

void SetupRules::ApplyPageMemory() {
  // Reads "page,control" with "0,0" as the default. For example, "2,1" gives page 2 and control 1,
  // and "3" with no comma gives control 0.
  const std::string memory = Store().ReadString("Options", "SetUpPage", "0,0");
  const auto comma = memory.find(',');
  const int page = DecimalField(memory.substr(0, comma));
  const int control = comma == std::string::npos ? 0 : DecimalField(memory.substr(comma + 1));
  PageControl& pages = view_->TabbedNotebook1();
  // A page out of range, including -1, leaves the active page unchanged; the focus then follows
  // the page actually shown.
  if (page >= 0 && page < pages.PageCount()) pages.SetActivePage(page);
  const int shown = pages.ActivePage();
  view_->FocusControl(RememberedControl(shown, control));
  // The main window's Add left a new entry to save: OK must see it changed.
  if (shown == pgScriptDetail && Edit().mode != emNone) {
    if (control == 1) Context().marks.setupFtpId = ChangeMark::Changed;
    if (control == 2) Context().marks.setupJobName = ChangeMark::Changed;
  }
}

// ---- Page change ----

void SetupRules::TabbedNotebook1Change(int newPage) {
  // shownPage_ is updated on every change, even one ignored before loading or a repeat of the same
  // page.
  const int left = shownPage_;
  shownPage_ = newPage;
  if (!Loaded() || newPage == left) return;
  if (left == pgOptions) options_->PageExit();
  if (newPage == pgFtpId && Context().marks.setupFtpId == ChangeMark::Changed) {
    // A new FTP ID typed on the Script Detail page is added before the grid
    // shows it.
    if (view_->FocusedControl() == "ComboBoxSuFtp") Boxes().ComboBoxUpdate(SuFtpBox());
    // The grid reloads only when the FTP ID mark says Changed. It passes false here, where the
    // first load passed true.
    ftpId_->Load(false);
  }
  // A newly shown page focuses its control 0 from RememberedControl.
  view_->FocusControl(RememberedControl(newPage, 0));
  // The page's own control may have taken the focus as the page came up,
  // before the page counted as shown; what entering it offers (a Browse
  // button) is offered now.
  if (newPage == pgOptions) options_->ControlEnter(view_->FocusedControl());
}

void SetupRules::ShowPage(SetupPage page) {
  view_->TabbedNotebook1().SetActivePage(page);
  // The rules run directly after the page is set. If the view also reports the change, that call
  // finds newPage equal to shownPage_ and returns.
  TabbedNotebook1Change(page);
}

// ---- OK, Cancel, close ----

void SetupRules::OKBtnClick() {
  // A value that cannot be saved keeps the dialog open before anything is
  // saved: OK saves every page or none.
  if (!options_->NumbersAcceptable()) {
    // shownPage_ is re-read from the notebook before returning.
    shownPage_ = view_->TabbedNotebook1().ActivePage();
    return;
  }
  // A Restart set by StoreFileChanged survives OK; otherwise the outcome becomes Accepted.
  if (outcome_ != SetupOutcome::Restart) outcome_ = SetupOutcome::Accepted;
  // Script Detail saves first and is told whether the FTP ID entry changed. Only a Saved result
  // commits the presenter's changes, and a Refused result skips the other pages.
  const DetailSave saved = scriptDetail_->Save(ftpId_->Entry().changed == ChangeMark::Changed);
  if (saved == DetailSave::Saved) StorePresenter().CommitChanges(true);
  okRefused_ = saved == DetailSave::Refused;
  if (!okRefused_) {
    openClose_->Save();
    alias_->Save();
    options_->Save();
    Values().ftpBackupFlag = false;
    // With the OKBtn sender, CancelRoutine skips the restore and the Cancelled outcome and runs
    // only the shared closing steps.
    CancelRoutine(Sender::OKBtn);
  } else {
    // The button closes the dialog; the close handler keeps it open.
    CloseView();
  }
}

void SetupRules::CancelBtnClick() {
  CancelRoutine(Sender::CancelBtn);
}

void SetupRules::CancelRoutine(Sender sender) {
  if (sender == Sender::CancelBtn) {
    // The store is restored only while the dialog counts as active; the commit with false and the
    // Cancelled outcome happen either way.
    if (DialogActive()) Jobs().CancelRestore(CancelSender::SetupCancel, Window::Setup);
    StorePresenter().CommitChanges(false);
    outcome_ = SetupOutcome::Cancelled;
  }
  // The placement is written in the order Load reads it back. The page memory keeps only the page
  // and resets the control to 0.
  const Rect b = view_->Form().Bounds();
  Store().WriteString("Options", "SetupForm",
                      std::to_string(b.top) + "," + std::to_string(b.left) + "," +
                          std::to_string(b.height) + "," + std::to_string(b.width) + ",0");
  Store().WriteString("Options", "SetUpPage",
                      std::to_string(view_->TabbedNotebook1().ActivePage()) + ",0");

  // The placeholder job that the main window's Add started and nobody named.
  ComboBox& jobs = view_->ComboBoxJobName();
  // A job named " " is the placeholder, and it is deleted from the store under the current
  // directory-and-FTP key.
  if (jobs.IndexOf(" ") >= 0) {
    const std::string dirFtp = StorePresenter().DirFtp(true);
    Jobs().RegisterJob(" |" + dirFtp, JobChange::Of(jsDelete));
  }
  Edit().mode = emNone;
  ListBox& list = host_.MainJobList();
  // The list is walked from the back, so deleting an item does not shift the indexes still to be
  // visited.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Item(i) == " ") list.DeleteItem(i);
  CloseView();
}

void SetupRules::CloseView() {
  // While FormClose runs, closing_ is set and the view is not asked to close again.
  if (!closing_) view_->Form().Close();
}

bool SetupRules::FormClose() {
  // A close requested from inside the handler is accepted without running the handler again.
  if (closing_) return true;
  closing_ = true;
  // The close box and Escape arrive with the outcome still Pending and act as Cancel. OK and
  // Cancel set the outcome first, so CancelRoutine does not run twice.
  if (outcome_ == SetupOutcome::Pending) {
    outcome_ = SetupOutcome::Cancelled;
    CancelRoutine(Sender::CancelBtn);
  }
  Values().currentDirFtp = StorePresenter().DirFtp(true);
  EraseBackups(Store());
  closing_ = false;
  // After a refused OK, the close is turned down and Script Detail is shown with the FTP ID box
  // focused; the flag is cleared so the next close goes ahead.
  if (okRefused_) {
    okRefused_ = false;
    view_->TabbedNotebook1().SetActivePage(pgScriptDetail);
    shownPage_ = pgScriptDetail;
    view_->FocusControl("ComboBoxSuFtp");
    return false;
  }
  closed_ = true;
  return true;
}

void SetupRules::StoreFileChanged() {
  // This path goes through OK, so a failed number check leaves the dialog open even here.
  outcome_ = SetupOutcome::Restart;
  OKBtnClick();
}

void SetupRules::HelpBtnClick() {
  if (help_) help_->ShowContents();
}

// ---- Edit menu state ----

void SetupRules::ControlEnter(const std::string& control) {
  // Entering a grid, memo or text field disables Undo. ControlExit disables it again only for the
  // two Open/Close memos and EditRunJob.
  if (IsOneOf(control, {"StringGridTcp", "StringGridAlias", "MemoFtpCommands", "MemoOpening",
                        "MemoClosing", "EditRunJob", "EditUseINI"}))
    SetUndoEnabled(false);
  if (shownPage_ == pgOptions) options_->ControlEnter(control);
}

void SetupRules::ControlExit(const std::string& control) {
  if (IsOneOf(control, {"MemoOpening", "MemoClosing", "EditRunJob"})) SetUndoEnabled(false);
}

void SetupRules::TextChanged(const std::string& control) {
  (void)control;
  // The change that the main window's Undo itself made does not offer Undo again.
  if (host_.TakeUndoDone()) return;
  // A typed change enables Undo whichever control reported it.
  SetUndoEnabled(true);
}

// The target is rebuilt on each call, so it reflects the focus at the moment an Edit command runs.
FocusedTarget SetupRules::Focused() { return SetupFocus(*this); }

}  // namespace ostrel
