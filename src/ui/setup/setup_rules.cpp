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
  if (text.empty()) return 0;
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// The control that takes the focus when the page memory names (page, control).
const char* RememberedControl(int page, int control) {
  switch (page) {
    case pgScriptDetail:
      return control == 2 ? "ComboBoxJobName" : control == 3 ? "MemoFtpCommands" : "ComboBoxSuFtp";
    case pgOpenClose:
      return control == 1 ? "MemoClosing" : "MemoOpening";
    case pgFtpId:
      return "StringGridTcp";
    case pgAlias:
      return "StringGridAlias";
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

SetupRules::SetupRules(std::string page, SetupEnv* env)
    : page_(std::move(page)),
      env_(env),
      scriptDetail_(std::make_unique<ScriptDetailPage>(*this)),
      openClose_(std::make_unique<OpenClosePage>(*this)),
      ftpId_(std::make_unique<FtpIdPage>(*this)),
      alias_(std::make_unique<AliasPage>(*this)),
      options_(std::make_unique<OptionsPage>(*this)) {}

SetupRules::~SetupRules() {
  if (!env_ || !view_) return;
  // The Edit commands go back to the main window.
  env_->main.Selection().Edit().setupOpen = false;
  if (EditCommands* commands = Main().Commands()) commands->activeFocus = nullptr;
}

void SetupRules::Attach(SetupView& view) {
  view_ = &view;
  if (!env_) return;
  env_->main.Selection().Edit().setupOpen = true;
  if (EditCommands* commands = Main().Commands())
    commands->activeFocus = [this] { return Focused(); };
}

void SetupRules::Handle(const std::function<void()>& operation) {
  if (env_)
    Main().Handle(operation);
  else
    operation();
}

bool SetupRules::Loaded() const { return env_ && env_->main.Selection().Edit().setupLoaded; }

std::uint16_t SetupRules::Message(const std::string& text, MsgKind kind, unsigned buttons,
                                  const std::string& title, bool logged) {
  if (logged) return Main().Message(text, kind, buttons, 0, title);
  MessageRequest request;
  request.text = text;
  request.kind = kind;
  request.buttons = buttons;
  request.caption = title.empty() ? StandardCaption(kind) : title;
  return DialogsOf().ShowMessage(request);
}

BoxBinding SetupRules::SuFtpBox() {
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

void SetupRules::SetUndoEnabled(bool enabled) { MainView().EditMenuUndo().SetEnabled(enabled); }

// ---- Loading ----

void SetupRules::TabbedNotebook1Enter() {
  if (!env_ || !view_ || Loaded()) return;
  Load();
}

void SetupRules::Backup() {
  TIniFile& store = Store();
  for (const char* section : {"Parms", "Addr", "FtpUserID", "Password"})
    CopyOrRecaseSection(store, section, std::string("~") + section);
}

void SetupRules::Load() {
  Backup();

  FormView& form = view_->Form();
  form.SetCaption(MainView().Form().Caption() + " Setup");
  std::string placement = Store().ReadString("Options", "SetupForm", "");
  if (placement.empty()) {
    const Rect d = form.DesignedBounds();
    placement = std::to_string(d.top) + "," + std::to_string(d.left) + "," +
                std::to_string(d.height) + "," + std::to_string(d.width) + ",0";
  }
  ApplyPlacement(form, placement, false, Main().ScreenSize());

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

  ApplyPageMemory();
  Edit().setupLoaded = true;
  shownPage_ = view_->TabbedNotebook1().ActivePage();
  SetUndoEnabled(false);
}

void SetupRules::ApplyPageMemory() {
  const std::string memory = Store().ReadString("Options", "SetUpPage", "0,0");
  const auto comma = memory.find(',');
  const int page = DecimalField(memory.substr(0, comma));
  const int control = comma == std::string::npos ? 0 : DecimalField(memory.substr(comma + 1));
  PageControl& pages = view_->TabbedNotebook1();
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
  const int left = shownPage_;
  shownPage_ = newPage;
  if (!Loaded() || newPage == left) return;
  if (left == pgOptions) options_->PageExit();
  if (newPage == pgFtpId && Context().marks.setupFtpId == ChangeMark::Changed) {
    // A new FTP ID typed on the Script Detail page is added before the grid
    // shows it.
    if (view_->FocusedControl() == "ComboBoxSuFtp") Selection().ComboBoxUpdate(SuFtpBox());
    ftpId_->Load(false);
  }
  view_->FocusControl(RememberedControl(newPage, 0));
}

// ---- OK, Cancel, close ----

void SetupRules::OKBtnClick() {
  if (!env_ || !view_) {
    if (outcome_ != SetupOutcome::Restart) outcome_ = SetupOutcome::Accepted;
    return;
  }
  // A value that cannot be saved keeps the dialog open before anything is
  // saved: OK saves every page or none.
  if (!options_->NumbersAcceptable()) {
    shownPage_ = view_->TabbedNotebook1().ActivePage();
    return;
  }
  if (outcome_ != SetupOutcome::Restart) outcome_ = SetupOutcome::Accepted;
  if (scriptDetail_->Save()) StorePresenter().CommitChanges(true);
  if (okRefused_ == 0) {
    openClose_->Save();
    alias_->Save();
    options_->Save();
    Values().ftpBackupFlag = false;
    CancelRoutine(Sender::OKBtn);
  } else {
    // The button closes the dialog; the close handler keeps it open.
    CloseView();
  }
}

void SetupRules::CancelBtnClick() {
  if (!env_ || !view_) {
    outcome_ = SetupOutcome::Cancelled;
    return;
  }
  CancelRoutine(Sender::CancelBtn);
}

void SetupRules::CancelRoutine(Sender sender) {
  if (sender == Sender::CancelBtn) {
    if (view_->Active()) Jobs().CancelRestore(CancelSender::SetupCancel, Window::Setup);
    StorePresenter().CommitChanges(false);
    outcome_ = SetupOutcome::Cancelled;
  }
  const Rect b = view_->Form().Bounds();
  Store().WriteString("Options", "SetupForm",
                      std::to_string(b.top) + "," + std::to_string(b.left) + "," +
                          std::to_string(b.height) + "," + std::to_string(b.width) + ",0");
  Store().WriteString("Options", "SetUpPage",
                      std::to_string(view_->TabbedNotebook1().ActivePage()) + ",0");

  // The placeholder job that the main window's Add started and nobody named.
  ComboBox& jobs = view_->ComboBoxJobName();
  if (jobs.IndexOf(" ") >= 0) {
    const std::string dirFtp = StorePresenter().DirFtp(true);
    Jobs().RegisterJob(" |" + dirFtp, JobChange::Of(jsDelete));
  }
  Edit().mode = emNone;
  ListBox& list = MainView().ListBoxJobName();
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Item(i) == " ") list.DeleteItem(i);
  CloseView();
}

void SetupRules::CloseView() {
  if (!closing_) view_->Form().Close();
}

bool SetupRules::FormClose() {
  if (!env_ || !view_) {
    if (outcome_ == SetupOutcome::Pending) outcome_ = SetupOutcome::Cancelled;
    return true;
  }
  if (closing_) return true;
  closing_ = true;
  if (outcome_ == SetupOutcome::Pending) {
    outcome_ = SetupOutcome::Cancelled;
    CancelRoutine(Sender::CancelBtn);
  }
  Values().currentDirFtp = StorePresenter().DirFtp(true);
  EraseBackups(Store());
  closing_ = false;
  if (okRefused_ == 2) {
    okRefused_ = 0;
    view_->TabbedNotebook1().SetActivePage(pgScriptDetail);
    shownPage_ = pgScriptDetail;
    view_->FocusControl("ComboBoxSuFtp");
    return false;
  }
  closed_ = true;
  return true;
}

void SetupRules::StoreFileChanged() {
  outcome_ = SetupOutcome::Restart;
  OKBtnClick();
}

void SetupRules::HelpBtnClick() {
  if (env_ && env_->help) env_->help->ShowContents();
}

// ---- Edit menu state ----

void SetupRules::ControlEnter(const std::string& control) {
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
  EditCommands* commands = Main().Commands();
  // The change that the main window's Undo itself made does not offer Undo again.
  if (commands && commands->undoDone) {
    commands->undoDone = false;
    return;
  }
  SetUndoEnabled(true);
}

FocusedTarget SetupRules::Focused() { return SetupFocus(*this); }

// ---- Opening ----

void InstallSetupDialog(FormMainRules& main, Dialogs& dialogs, HelpViewer* help) {
  main.editServices.setupDialog = [&main, &dialogs, help] {
    SetupEnv env{main, dialogs, help};
    SetupRules rules(main.Jobs().Store().ReadString("Options", "SetUpPage", "0,0"), &env);
    dialogs.OpenSetupDialog(rules);
    return rules.Outcome();
  };
}

}  // namespace ostrel
