#include "ui/main/form_main_rules.h"

#include <algorithm>
#include <memory>

#include "platform/log_file.h"
#include "record/job_results.h"
#include "platform/os_version.h"
#include "platform/paths.h"
#include "script/script_file.h"
#include "startup/option_loading.h"
#include "startup/placement.h"
#include "startup/run_environment.h"
#include "startup/search_list.h"
#include "startup/startup_parameters.h"
#include "startup/store_choice.h"
#include "startup/user_choice.h"
#include "startup/user_state_file.h"
#include "store/session.h"
#include "store/store_routines.h"
#include "ui/main/main_startup_effects.h"
#include "ui/main/viewer_edit_hooks.h"
#include "util/errors.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {
constexpr const char* kTitle = "Ostrel";
}

std::string TitleFromProgramFile(const std::string& programFile) {
  std::string name = NameNoExt(programFile);
  return SameText(name, kTitle) || name.empty() ? kTitle : name;
}

FormMainRules::FormMainRules(MainWindowView& view, Dialogs& dialogs, const Clock& clock,
                             const Screen& screen, Environment env)
    : view_(view),
      dialogs_(dialogs),
      screen_(screen),
      env_(std::move(env)),
      messages_(dialogs, clock, DefaultLogAppender(), env_.echo),
      clock_(clock) {
  if (!env_.writer) env_.writer = &DefaultFileWriter();
  state_.logFile = env_.logFile;
  context_.messages = &messages_;
  context_.logFile = state_.logFile;
  context_.sample.homeDir = env_.paths.HomeDir();
  context_.sample.tempDir = env_.paths.tempDir;
  context_.sample.versionText = OsVersionText();
}

bool FormMainRules::Handle(const std::function<void()>& operation) {
  return Guarded([&] {
    operation();
    if (state_.store && !state_.readOnlyMode) state_.store->Flush();
    storeWriteReported_ = false;
  });
}

std::uint16_t FormMainRules::Message(const std::string& text, MsgKind kind, unsigned buttons,
                                     int helpContext, const std::string& title) {
  return messages_.Show(text, kind, buttons, helpContext, title, state_.logFile);
}

bool FormMainRules::Guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const StoreWriteError& e) {
    // Every later operation retries the write; reporting each retry would
    // bring the message back on every activation of the window, and the
    // person could never get past it to close the program.
    if (!storeWriteReported_)
      Message(e.reason().empty() ? e.what() : std::string(e.what()) + "\r" + e.reason(),
              MsgKind::Error, mbOK, 0, "");
    storeWriteReported_ = true;
  } catch (const FileIoError& e) {
    Message(e.what(), MsgKind::Error, mbOK, 0, "");
  }
  state_.exitStatus = kExitRunFault;
  return false;
}

void FormMainRules::BuildPathsAndTitle() {
  state_.programFile = env_.paths.programFile;
  state_.programDir = WithSlash(env_.paths.programDir);
  state_.searchList = BuildSearchList(env_.paths);
  state_.userStatePath = WithSlash(env_.paths.configDir) + kUserStateFileName;
  state_.title = TitleFromProgramFile(state_.programFile);
  view_.Form().SetCaption(state_.title);
}

void FormMainRules::DetectReadOnly(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    std::string up = UpperCase(arg);
    if (up == "/S" || up == "-S" || up == "%S") state_.startedWithS = true;
  }
  prmVal_.startedWithS = state_.startedWithS;
  std::string config = state_.store->ReadString("Options", "Config", "");
  state_.readOnlyOption = ExtractToken(config, ',', 1) == "1";
  state_.viewScriptOption = config.empty() || ExtractToken(config, ',', 2) == "1";
  state_.readOnlyMode = state_.readOnlyOption && !state_.startedWithS;
  if (!state_.readOnlyMode) return;

  state_.title += " [Read only]";
  view_.Form().SetCaption(state_.title);
  std::string found = FindOnSearchList(kUserStateFileName, state_.searchList);
  if (found.empty()) return;
  state_.userStatePath = found;
  if (!ReadUserStateFile(found, state_.remembered)) {
    // Go on without remembered values: the store still gives every choice.
    state_.remembered = {};
    Message("Open of " + found + " Scr failed.", MsgKind::Error, mbOK, 0, "");
  }
  // A remembered job counts only while the store still has exactly that job.
  const auto scripts = state_.store->ReadSection("Scripts");
  if (std::find(scripts.begin(), scripts.end(), state_.remembered.curScript) == scripts.end())
    state_.remembered.curScript.clear();
}

void FormMainRules::ApplyModeLayout() {
  view_.FileMenuSave().SetEnabled(false);
  view_.FileMenuSave().SetVisible(false);
  if (state_.startedWithS) return;
  if (state_.readOnlyMode) {
    view_.ComboBoxFtp().SetPickOnly(true);
    view_.ComboBoxUserID().SetPickOnly(true);
    view_.BitBtnSetup().SetEnabled(false);
    view_.BitBtnSetup().SetVisible(false);
    Rect list = view_.ListBoxJobName().Bounds();
    list.width = view_.GroupBoxType().Bounds().width - 2 * list.left;
    view_.ListBoxJobName().SetBounds(list);
  }
  if (!state_.viewScriptOption) {
    Button& view = view_.BitBtnEditScript();
    view.SetEnabled(false);
    view.SetVisible(false);
    const int h = view.Bounds().height;
    Rect group = view_.GroupBoxType().Bounds();
    group.height += h + 7;
    view_.GroupBoxType().SetBounds(group);
    Rect list = view_.ListBoxJobName().Bounds();
    list.height += h + 16;
    view_.ListBoxJobName().SetBounds(list);
  }
}

void FormMainRules::FormCreate(const std::vector<std::string>& args) {
  state_.runStatus = rsGoOn;
  startFailed_ = !Guarded([&] {
    BuildPathsAndTitle();
    // Every start, whatever it does next, wipes the scripts (with their
    // passwords) that killed runs left in the user's own script folder; the
    // configured folder follows once the store is read (below).
    WipeLeftScripts(env_.paths.ScriptDir() + kDefaultScriptName);
    ChooseStore(args, env_.paths, state_, messages_, env_.writer);
    values_.programIni = state_.defaultStoreName;
    values_.useIni = state_.currentIniName;
    DetectReadOnly(args);
    context_.readOnlyMode = state_.readOnlyMode;
    jobs_ = std::make_unique<JobStore>(*state_.store, values_, context_);
    selection_ = std::make_unique<MainSelection>(view_, *jobs_, context_, values_, state_);
    BuildRunObjects();
    // Edit, File > Setup and Help commands (they also open Setup for the selection model).
    editServices_.exit = [this] { BitBtnCancelClick(); };
    commands_ = std::make_unique<EditCommands>(view_, *selection_, *jobs_, context_, values_,
                                               state_, dialogs_, editServices_);
    if (state_.runStatus == rsGoOn)
      values_.currentUser = ChooseUser(state_, view_.ComboBoxUserID(), messages_);
    if (state_.runStatus == rsGoOn) jobs_->LoadStore();
    if (state_.runStatus == rsGoOn) {
      LoadOptions(state_, values_, env_.paths, view_.Form(), screen_);
      startupFtpProgram_ = values_.ftpProgram;
      // A Read Only user's own current job comes from the user state file,
      // since the shared store's selection is never rewritten.
      const std::string remembered = state_.readOnlyMode ? state_.remembered.curScript : "";
      if (!remembered.empty()) jobs_->SelectOne(remembered);
      selection_->ShowJob(remembered, false);
    }
    if (state_.runStatus == rsGoOn) jobs_->SavedAddress(AddressOp::Restore);
    if (state_.runStatus == rsGoOn) {
      MainStartupEffects effects(view_, *selection_, *jobs_, *aliases_);
      StartupParameters parameters({state_, values_, prmVal_, *jobs_, effects, messages_,
                                    startupFtpProgram_, ScanStoreParameter(args).storeFile});
      parameters.Examine(args);
      if (env_.filePassword && state_.runStatus == rsGoOn)
        parameters.UseFilePassword(*env_.filePassword);
      context_.logFile = state_.logFile;
    }
    // With the start-up values known (a <SCRIPTFILE> among them), whether or
    // not the start goes on.
    if (builder_) builder_->WipeDeadRuns();
    ApplyModeLayout();
    context_.marks.ftpId = ChangeMark::Unchanged;
    context_.marks.userId = ChangeMark::Unchanged;
    context_.marks.jobList = ChangeMark::Unchanged;
    view_.EditMenuUndo().SetEnabled(false);
    selection_->Edit().committingOnClose = false;
    // Whatever start-up wrote reaches the disk before anything else happens;
    // a Read Only store is the administrator's and is never written.
    if (!state_.readOnlyMode) state_.store->Flush();
  });
}

void FormMainRules::BuildRunObjects() {
  execFile_.Wait = true;
  // The window waits for the FTP program as a person waits for it: nothing
  // else may start a second run on the same script meanwhile. The pump
  // keeps the windows painting but lets no input through.
  execFile_.WaitStyle = runPump_ ? wRegular : wSuspend;
  execFile_.Pump = runPump_;
  execFile_.WindowStyle = wsNorm;
  execFile_.DisplayAvailable = env_.display;
  execRunner_ = std::make_unique<ExecFileRunner>(execFile_);
  scriptContext_ = std::make_unique<ScriptContext>(
      ScriptContext{state_, values_, prmVal_, dialogs_, messages_, clock_});
  aliases_ = std::make_unique<AliasEngine>(*scriptContext_);
  builder_ = std::make_unique<ScriptBuilder>(*scriptContext_, *aliases_,
                                             env_.paths.ScriptDir() + kDefaultScriptName);
  // The builder reaches Setup through the same command as everything else;
  // the commands are made after it, so the request looks them up when made.
  builder_->openSetup = [this](const std::string& page) {
    return commands_ ? commands_->SetupOn(page) : SetupOutcome::Pending;
  };
  RunPipeline::Hooks hooks;
  hooks.exit = [this] { BitBtnCancelClick(); };
  // Set only with a window to open, so that the failure message offers it
  // only then.
  if (editServices_.history)
    hooks.openHistory = [this](const RunRecord& run) { OpenRunHistory(run); };
  hooks.notifyFailure = env_.notify ? env_.notify
                                    : [](const DesktopNotice& notice) { SendDesktopNotice(notice); };
  hooks.viewScript = [this] {
    if (env_.viewScript) return env_.viewScript();
    ViewScriptRequest request;
    request.scriptFile = values_.scriptFile;
    request.mainCaption = view_.Form().Caption();
    request.store = state_.store.get();
    request.state = &state_;
    if (commands_)
      request.hooks =
          ViewerEditHooks(*commands_, editServices_, selection_->Edit(), state_.readOnlyMode);
    request.hooks.reportError = [this](const std::string& text, const std::string& title) {
      Message(text, MsgKind::Error, mbOK, 0, title);
    };
    return dialogs_.ViewScript(request) == ViewResult::Run;
  };
  pipeline_ = std::make_unique<RunPipeline>(
      *scriptContext_, *aliases_, *builder_, *jobs_, context_, *selection_, view_,
      env_.runner ? *env_.runner : *execRunner_, std::move(hooks));
  journal_ = std::make_unique<RunJournal>(env_.paths.stateDir);
  pipeline_->SetJournal(journal_.get());
}

void FormMainRules::RunRequest(RunSender sender) {
  if (!pipeline_) return;
  const int recorded = pipeline_->RecordsFinished();
  const bool ok = Handle([&] { pipeline_->BitBtnRunClick(sender); });
  // Once per run that left a record, and only for a window that stays.
  if (pipeline_->RecordsFinished() != recorded && state_.runStatus == rsKeepWindow)
    ShowRunResults();
  // A file error ends an unattended run: nobody is there to try again.
  if (!ok && (state_.runMode == 'R' || state_.runMode == 'B')) BitBtnCancelClick();
}

void FormMainRules::FormActivate() {
  if (selection_) Handle([&] { selection_->FormActivate(); });
}

void FormMainRules::FormPaint() {
  if (firstPaintDone_) return;
  firstPaintDone_ = true;
  if (state_.runStatus == rsParametersRejected) {
    state_.exitStatus = kExitRejected;
    BitBtnCancelClick();
    return;
  }
  if ((state_.runMode == 'E' || state_.runMode == 'B') && state_.runStatus == rsGoOn)
    RunRequest(RunSender::BitBtnEditScript);
  else if (state_.runMode == 'R')
    RunRequest(RunSender::BitBtnRun);
}

void FormMainRules::BitBtnCancelClick() {
  Guarded([&] {
    // Nobody placed the window of an unattended run (/R, or /E with /R):
    // saving its placement would move the next person's window to wherever
    // it happened to be.
    if (state_.runMode == 'R' || state_.runMode == 'B') return;
    std::string placement = BuildPlacement(view_.Form());
    if (state_.readOnlyMode) {
      state_.remembered.mainForm =
          placement == state_.remembered.mainForm ? std::string(kNoChange) + placement : placement;
    } else if (state_.store) {
      state_.store->WriteString("Options", "MainForm", placement);
      state_.store->Flush();
    }
  });
  view_.Form().Close();
}

void FormMainRules::JobListPainted() {
  if (state_.runMode != 'R' && state_.runMode != 'B') ShowRunResults();
}

void FormMainRules::ShowRunResults() {
  if (!journal_ || !journal_->Enabled() || !selection_) return;
  // A damaged line costs only its own runs' marks; the history window and
  // ostrel --history say what is wrong with the file.
  selection_->Presenter().ShowResults(std::make_shared<JobResults>(journal_->Records()));
}

std::string FormMainRules::CurrentJobKey() {
  ListBox& jobs = view_.ListBoxJobName();
  const int at = FirstSelected(jobs);
  if (at >= 0 && !values_.currentDirFtp.empty()) return jobs.Item(at) + "|" + values_.currentDirFtp;
  return state_.remembered.curScript;
}

void FormMainRules::WriteUserStateOnClose() {
  RememberedUserState& r = state_.remembered;
  const std::string user = view_.ComboBoxUserID().Text();
  const std::string jobKey = CurrentJobKey();
  if (user == r.curUser && jobKey == r.curScript && IsUnchangedMark(r.mainForm) &&
      IsUnchangedMark(r.editForm) && r.runJob == startupFtpProgram_)
    return;
  RememberedUserState out;
  out.curUser = user.empty() ? r.curUser : user;
  out.curScript = jobKey;
  out.mainForm = WithoutUnchangedMark(r.mainForm);
  out.editForm = WithoutUnchangedMark(r.editForm);
  out.runJob = r.runJob;
  try {
    WriteUserStateFile(state_.userStatePath, out, *env_.writer);
  } catch (const FileIoError&) {
    Message("Close of " + state_.userStatePath + " Scr failed.", MsgKind::Error, mbOK, 0, "");
    state_.exitStatus = 1;
  }
}

void FormMainRules::FormClose() {
  // A start-up that stopped half-way leaves nothing consistent to save, and
  // the close sequence's checks would only report its gaps.
  if (!state_.store || startFailed_) return;
  if (state_.readOnlyMode) {
    WriteUserStateOnClose();
  } else {
    Handle([&] {
      selection_->Edit().committingOnClose = true;
      selection_->ComboBoxUpdate(selection_->FtpBox());
      // An unattended run that got as far as starting the FTP program saved
      // this selection moments ago, and nobody has changed anything since:
      // saving it again would only rebuild the job list of the store, which
      // on a large store costs more than the run itself.
      const bool savedByRun =
          (state_.runMode == 'R' || state_.runMode == 'B') && pipeline_->RecordsFinished() > 0;
      if (state_.runStatus != rsEndProgram && state_.runStatus != rsParametersRejected &&
          !savedByRun)
        pipeline_->BitBtnRunClick(RunSender::FileMenuSave);
      jobs_->SavedAddress(AddressOp::Restore);
      selection_->ComboBoxUpdate(selection_->UserBox());
      selection_->Presenter().SaveUsers(values_.currentUser);
      EraseBackups(*state_.store);
    });
  }
  if (jobs_) jobs_->FreeJobIndex();
  state_.store.reset();
}

}  // namespace ostrel
