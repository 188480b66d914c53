#include "ui/main/run_pipeline.h"

#include <filesystem>

#include "launcher/command_text.h"
#include "launcher/start_error.h"
#include "platform/file_writer.h"
#include "platform/paths.h"
#include "platform/private_file.h"
#include "record/kept_output.h"
#include "script/trust_environment.h"
#include "startup/run_time_out.h"
#include "store/session.h"
#include "store/store_routines.h"
#include "ui/main/run_failure_message.h"
#include "ui/trust/trust_question.h"
#include "util/errors.h"
#include "util/ftp_exit_status.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {

constexpr const char* kSelectJobs = "Select one or more lines from \"Job Name\" list";

// The folder part of a script file name, without its final '/'; "" when the
// name has none.
std::string FolderOf(const std::string& file) {
  auto slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash == 0 ? 1 : slash);
}

bool FolderExists(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

// "\"a\"" or "\"a\", \"b\"": the job names as a message quotes them.
std::string QuotedList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}

bool IsView(RunSender s) {
  return s == RunSender::BitBtnEditScript || s == RunSender::FileMenuEditScript;
}

}  // namespace

RunPipeline::RunPipeline(const ScriptContext& context, AliasEngine& aliases, ScriptBuilder& builder,
                         JobStore& jobs, StoreContext& storeContext, MainSelection& selection,
                         MainWindowView& view, ProcessRunner& runner, Hooks hooks)
    : ctx_(context),
      aliases_(aliases),
      builder_(builder),
      jobs_(jobs),
      storeContext_(storeContext),
      selection_(selection),
      view_(view),
      runner_(runner),
      hooks_(std::move(hooks)) {}

std::uint16_t RunPipeline::Message(const std::string& text, MsgKind kind, unsigned buttons,
                                   const std::string& title) {
  if (kind == MsgKind::Error || kind == MsgKind::Warning) recorder_.NoteFault(text);
  return ctx_.messages.Show(text, kind, buttons, 0, title, ctx_.state.logFile);
}

SetupOutcome RunPipeline::OpenSetup(const std::string& page) {
  return AskSetup(selection_.openSetup, page);
}

std::string RunPipeline::DefaultExecutable() const {
  return DefaultFtpProgram(ctx_.state.searchList, ctx_.state.programFile);
}

bool RunPipeline::AnyJobSelected() const { return FirstSelected(view_.ListBoxJobName()) >= 0; }

std::vector<std::string> RunPipeline::SelectedJobKeys() const {
  std::vector<std::string> keys;
  for (const std::string& name : SelectedJobNames())
    keys.push_back(name + "|" + ctx_.values.currentDirFtp);
  return keys;
}

std::vector<std::string> RunPipeline::SelectedJobNames() const {
  return SelectedItems(view_.ListBoxJobName());
}

std::string RunPipeline::ClientFailedText(int status, bool outputQuoted) const {
  std::string text = std::string(launchedJobs_.size() == 1 ? "Job " : "Jobs ") +
                     QuotedList(launchedJobs_) + " on FTP ID \"" + launchedFtpId_ +
                     "\" failed: the FTP program ended with exit status " + std::to_string(status) +
                     ".";
  // The terminal window is closed by now: the message says why itself. A
  // refusal's status names what to put right; a plain failure's reason is
  // what ostrel-ftp said.
  const std::string reason = status == kFtpFailed ? "" : FtpAdapterReason(launchedProgram_, status);
  if (!reason.empty()) text += "\rReason: " + reason + ".";
  if (!lastOutcome_.failureText.empty()) text += "\r" + lastOutcome_.failureText;
  if (lastOutcome_.terminalMissing) {
    text +=
        "\rNo terminal program is installed, so the FTP program's output could not be shown: "
        "install one (\"apt install xterm\"; any x-terminal-emulator serves, or name one in "
        "$OSTREL_TERMINAL).";
  } else if (reason.empty() && lastOutcome_.failureText.empty() && !outputQuoted) {
    text +=
        "\rThe FTP program gave no reason that Ostrel could read; its terminal window showed "
        "its output.";
  }
  // The adapter's status when no client program is installed: the reason is
  // then worth saying here too, since it is not the server's doing.
  if (status == 127)
    text +=
        "\rExit status 127 usually means that no FTP client is installed: install the "
        "package tnftp, ftp or inetutils-ftp.";
  return text;
}

void RunPipeline::ReadFtpAddress() {
  ftpAddress_ = AddressOfShownFtpId();
  // The script's <ADDR> is the address this run read, not one left over
  // from an earlier run or FTP ID.
  ctx_.values.runAddress = ftpAddress_.value_or("");
}

std::optional<std::string> RunPipeline::AddressOfShownFtpId() const {
  TIniFile& store = ctx_.Store();
  std::optional<std::string> address = store.Find("Addr", view_.ComboBoxFtp().Text());
  ListBox& list = view_.ListBoxJobName();
  if (address || list.Count() == 0) return address;
  const TDataRcd* entry = jobs_.FindJob(list.Item(0) + "|" + ctx_.values.currentDirFtp,
                                        KeyField::Either, false, Lookup::ByJobKey);
  if (!entry) entry = jobs_.FindJob(list.Item(0), KeyField::Either, false, Lookup::ByName);
  if (!entry) return address;
  const std::string key = JobStore::JobKeyOf(*entry, KeyField::Current);
  return store.Find("Addr", jobs_.JobKeyPart(key, KeyPart::FtpId, false));
}

FtpProgramCheck RunPipeline::CheckFtpExecutable() {
  TIniVal& v = ctx_.values;
  while (true) {
    const std::string cmd =
        ChosenFtpProgram(ctx_.params.ftpProgram, v.reassignedFtpProgram, v.ftpProgram);
    const FtpProgramCheck check = CheckFtpProgram(cmd);
    if (check.found) {
      v.ftpProgram = check.command;
      return check;
    }
    if (cmd.empty()) v.ftpProgram.clear();
    if (ctx_.state.runMode == 'R') {
      Message(check.fault + "\rCorrect \"FTP Executable\" file name on Setup form Options page.",
              MsgKind::Information, mbYes | mbNo, "Enter Executable");
      return check;
    }
    if (ctx_.state.readOnlyMode) {
      const std::string found = DefaultExecutable();
      if (Message("Reassign executable program name to " + found + "?", MsgKind::Information,
                  mbYes | mbNo, "Executable not found") == mrYes) {
        v.reassignedFtpProgram = found;
        ctx_.state.remembered.runJob = found;
        return {true, found, ""};
      }
      const std::string fault = "FTP.EXE not assigned.";
      Message("Error: " + fault + "\rContact your System Administrator.", MsgKind::Error, mbOK,
              "FTP executable not found");
      return {false, "", fault};
    }
    // The default program is offered until it is there or the person
    // declines; the fault asked about stays the one first found.
    std::string next;
    do {
      if (Message(check.fault + "\rReassign executable program name?", MsgKind::Information,
                  mbYes | mbNo, "Enter Executable") != mrYes)
        return {};
      v.ftpProgram = DefaultExecutable();
      v.reassignedFtpProgram.clear();
      ctx_.Store().WriteString("Options", "RunJob", v.ftpProgram);
      if (!selection_.Edit().setupOpen) {
        // Left without keeping anything, the reassignment is not asked again.
        if (!SetupKept(OpenSetup("4,0"))) return {};
      } else {
        ctx_.Store().WriteString("Options", "SetUpPage", "4,0");
      }
      next = v.ftpProgram;
    } while (!CheckFtpProgram(next).found);
    // The check starts again with what the user chose.
  }
}

bool RunPipeline::OfferSetupFix(const std::string& text, const std::string& question,
                                const std::string& readOnlyTail, MsgKind readOnlyKind,
                                const std::string& title, const std::string& page) {
  if (!SetupAllowed()) {
    Message(text + readOnlyTail, readOnlyKind, mbOK, title);
    return false;
  }
  if (Message(text + "\r" + question, MsgKind::Information, mbYes | mbNo, title) != mrYes)
    return false;
  return SetupKept(OpenSetup(page));
}

void RunPipeline::ValidateRun(RunSender sender) {
  TIniFile& store = ctx_.Store();
  unsigned char& status = ctx_.state.runStatus;
  std::string& message = runMessage_;
  const std::string ftp = view_.ComboBoxFtp().Text();
  const std::string dirWord =
      StartsWithText(ctx_.values.currentDirFtp, kUpLoad) ? kUpLoad : kDownLoad;
  const std::string correct =
      SetupAllowed() ? "Correct " : "Contact System Administrator to correct ";
  ListBox& jobs = view_.ListBoxJobName();
  std::string& scriptFile = ctx_.values.scriptFile;
  const std::string homeDir = storeContext_.sample.homeDir;
  // The person was told of a fault and chose not to fix it now: nothing more
  // is checked or said, and the window stays.
  bool declined = false;
  const auto checking = [&] { return message.empty() && !declined && status == rsGoOn; };
  // Either the fix was kept in Setup and the request starts over, or it stops.
  const auto offer = [&](const std::string& text, const std::string& question,
                         const std::string& readOnlyTail, MsgKind readOnlyKind,
                         const std::string& title, const std::string& page) {
    if (OfferSetupFix(text, question, readOnlyTail, readOnlyKind, title, page))
      status = rsStartOver;
    else
      declined = true;
  };

  // Without an FTP user ID of its own, the FTP ID logs in as the user.
  if (store.ReadString("FtpUserID", ftp, "").empty()) {
    ComboBox& users = view_.ComboBoxUserID();
    if (users.ItemIndex() < 0) {
      const int at = users.IndexOf(users.Text());
      if (at >= 0) users.SetItemIndex(at);
    }
    if (users.ItemIndex() < 0) {
      message = "User ID Required";
      view_.FocusControl("ComboBoxUserID");
    } else if (StartsWithText(users.Text(), "New User ID")) {
      message = "Replace system generated \"" + users.Text() + "\" password with your User ID";
      view_.FocusControl("ComboBoxUserID");
    }
  }

  const bool badAddress = !ftpAddress_ || Trim(*ftpAddress_).empty();
  if (message.empty() && ctx_.state.runMode == 'R') {
    // Unattended: nobody can fix anything, so the first fault is the message.
    if (!AnyJobSelected() && jobs.Count() == 0) {
      message = "No \"Job Name\" available in list for \"" + dirWord + " " + ftp + "\"";
      if (!SetupAllowed()) message += "\rContact System Administrator to add job.";
    } else if (!AnyJobSelected()) {
      message = kSelectJobs;
    } else if (FolderOf(scriptFile).empty()) {
      scriptFile = homeDir + scriptFile;
    } else if (!FolderExists(FolderOf(scriptFile))) {
      message = "Unable to create ScriptFile (folder does not exist).\r" + correct +
                "\"ScriptFile\" subdirectory name on Setup form Alias page, or add folder " +
                FolderOf(scriptFile);
    }
    if (message.empty() && badAddress) {
      message = "\"" + ftp + "\" Ftp Address invalid.\r" + correct +
                "\"Ftp Address\" on Setup form FTP ID page";
    }
  } else if (message.empty()) {
    // Interactive: offer to fix each fault in the Setup dialog.
    if (jobs.Count() == 0) {
      offer("No \"Job Name\" available in list for \"" + dirWord + " " + ftp + "\".", "Add now?",
            "\rContact System Administrator to add job.", MsgKind::Error, "Job Name required",
            "0,2");
    }
    if (checking() && !AnyJobSelected()) {
      message = kSelectJobs;
      view_.FocusControl("ListBoxJobName");
    }
    while (checking() && (scriptFile.empty() || !FolderExists(FolderOf(scriptFile)))) {
      const std::string folder = FolderOf(scriptFile);
      if (folder.empty()) {
        scriptFile = homeDir + scriptFile;
        continue;
      }
      offer("ScriptFile folder does not exist.\r" + correct +
                "\"ScriptFile\" subdirectory name on Setup form Alias page, or add folder \"" +
                folder + "\".",
            "Correct now?", "", MsgKind::Information, "Invalid ScriptFile folder", "3,0");
    }
    if (checking() && badAddress) {
      offer("FTP address invalid for \"" + ftp + "\".", "Enter now?",
            "\rContact System Administrator to correct.", MsgKind::Information, "Enter FTP address",
            "2,0");
    }
  }

  // A missing address is never run; after a fix in Setup the request
  // starts over and reads the address again.
  if (!ftpAddress_ && status != rsStartOver) {
    message = "\"" + ftp + " Ftp Address\" invalid.";
    declined = false;
  }

  // What the checks found decides whether the window stays or the program ends.
  if (declined) {
    if (sender != RunSender::FileMenuSave) status = rsKeepWindow;
  } else if (status == rsGoOn && !message.empty()) {
    status = Unattended() ? rsEndProgram : rsKeepWindow;
  }
}

void RunPipeline::SaveSelection() {
  const bool pending = storeContext_.marks.jobList != ChangeMark::Unchanged;
  JobListPresenter& presenter = selection_.Presenter();
  presenter.TakeListSelection(ctx_.values.currentDirFtp);
  presenter.CommitChanges(true);
  if (pending) presenter.SaveUsers(ctx_.values.currentUser);
}

void RunPipeline::ViewScript() {
  view_.EditMenuUndo().SetEnabled(false);
  const bool run = hooks_.viewScript && hooks_.viewScript();
  view_.EditMenuUndo().SetEnabled(false);
  if (run) return;
  ctx_.state.runStatus = Unattended() ? rsEndProgram : rsKeepWindow;
  // The script holds the password: it goes whoever cancelled.
  builder_.WipeScript();
}

bool RunPipeline::LaunchFtp(const std::string& commandLine) {
  const std::string tail = CommandTail(commandLine);
  const std::string program = commandLine.substr(0, commandLine.size() - tail.size());
  if (ctx_.values.testOnly) {
    // Built and wiped as for a run, but nothing is started.
    BeginRecord();
  } else if (runner_.IsRunning()) {
    runMessage_ = "Application already running";
  } else {
    launchedJobs_ = SelectedJobNames();
    launchedFtpId_ = view_.ComboBoxFtp().Text();
    // Names only: the title is visible to anyone who sees the screen.
    std::string title = "Ostrel: ";
    for (std::size_t i = 0; i < launchedJobs_.size(); ++i)
      title += (i == 0 ? "" : ", ") + launchedJobs_[i];
    runner_.SetWindowTitle(title + " on " + launchedFtpId_);
    std::vector<std::string> environment =
        FtpProgramEnvironment(ctx_.Store(), ctx_.values.runRetries);
    // Only a person at the window can be shown a server's facts and asked.
    trustReport_.reset();
    if (!Unattended()) trustReport_ = std::make_unique<PrivateFile>("ostrel-trust");
    for (std::string& setting :
         TrustEnvironment(ctx_.Store(), launchedFtpId_, trustReport_ ? trustReport_->Path() : ""))
      environment.push_back(std::move(setting));
    // ostrel-ftp keeps a copy of what it shows there; another program ignores it.
    if (const std::string output = BeginRecord(); !output.empty()) {
      environment.push_back("OSTREL_RUN_OUTPUT=" + output);
      environment.push_back("OSTREL_RUN_TRANSFERS=" + recorder_.TransferListPath());
    }
    runner_.SetEnvironment(environment);
    launchedProgram_ = program;
    RunOutcome outcome = runner_.RunWithTimeOut(program, Trim(tail), ctx_.values.runTimeOut);
    // The script holds the password: it goes before any message waits for OK.
    builder_.WipeScript();
    recorder_.MarkEnded();
    timedOut_ = outcome.timedOut;
    lastOutcome_ = outcome;
    if (outcome.timedOut)
      Message(RunTimeOutMessage(ctx_.values.runTimeOut), MsgKind::Error, mbOK, "Run");
    if (!outcome.started) {
      runMessage_ = StartErrorText(program, outcome.errorCode);
    } else {
      lastExitStatus_ = outcome.exitStatus;
    }
  }
  builder_.WipeScript();
  return runMessage_.empty();
}

void RunPipeline::Steps(RunSender sender) {
  unsigned char& status = ctx_.state.runStatus;
  const bool view = IsView(sender);
  const bool allowPassword = !view;
  std::string exe;

  // A stored time-out that is no number of seconds would mean no limit at
  // all: nothing starts until it is put right.
  if (Go() && sender != RunSender::FileMenuSave && !ctx_.values.runTimeOutFault.empty()) {
    Message(RunTimeOutFaultText(ctx_.values.runTimeOutFault), MsgKind::Error, mbOK, "Run time-out");
    status = Unattended() ? rsEndProgram : rsKeepWindow;
  }
  if (Go() && view_.FocusedControl() == "ComboBoxUserID")
    selection_.ComboBoxUpdate(selection_.UserBox());
  if (Go()) ReadFtpAddress();
  if (Go()) {
    builder_.ResolveScriptFile();
    parameters_ = aliases_.SubstituteAliases(ctx_.values.currentParms, true);
  }
  if (Go()) aliases_.LoadRunAliases();
  if (Go() && !aliases_.PrepareRunPassword(view_.ComboBoxFtp().Text()))
    ctx_.values.runPassword.clear();
  if (Go()) {
    const FtpProgramCheck check = CheckFtpExecutable();
    if (check.found)
      exe = check.command;
    else
      status = Unattended() ? rsEndProgram : rsKeepWindow;
  }
  if (Go() && !selection_.Edit().committingOnClose) ValidateRun(sender);
  if (status != rsGoOn && sender == RunSender::FileMenuSave) status = rsGoOn;
  if (Go()) SaveSelection();
  if (Go()) jobs_.RestoreFtpBackups(false);
  if (Go() && sender == RunSender::FileMenuSave) status = rsKeepWindow;

  bool opened = false;
  bool launched = false;
  if (Go()) opened = builder_.OpenScript(false);
  if (Go()) builder_.WriteScriptConstants("Open", allowPassword);
  if (Go()) {
    builder_.WriteDetailLines(SelectedJobKeys(), allowPassword);
    if (!builder_.RunMessage().empty()) runMessage_ = builder_.RunMessage();
    builder_.ClearRunMessage();
  }
  if (Go()) builder_.WriteScriptConstants("Close", allowPassword);
  if (opened) builder_.CloseScript(false);
  if (Go() && view) {
    if (ctx_.state.runMode == 'E') ctx_.state.runMode = ' ';
    ViewScript();
    if (Go()) builder_.RewriteAfterView();
  }
  if (Go()) {
    launched = true;
    LaunchFtp(Trim(exe + " " + parameters_));
    if (!Unattended() && !ctx_.Store().ReadBool("Options", "AutoExit", false))
      status = rsKeepWindow;
  }
  // A script that was written but not run may already hold the password.
  if (opened && !launched) builder_.WipeScript();
}

std::string RunPipeline::BeginRecord() {
  TIniFile& store = ctx_.Store();
  RunRecorder::Start start;
  start.store = store.FileName();
  start.ftpId = view_.ComboBoxFtp().Text();
  start.user = store.ReadString("FtpUserID", start.ftpId, "");
  if (start.user.empty()) start.user = view_.ComboBoxUserID().Text();
  start.address = ftpAddress_.value_or("");
  start.directionKey = ctx_.values.currentDirFtp;
  start.jobs = SelectedJobNames();
  return recorder_.Begin(start);
}

DesktopNotice RunPipeline::FailureNotice(const std::string& reason) const {
  const std::vector<std::string> jobs = SelectedJobNames();
  DesktopNotice notice;
  notice.summary = std::string(jobs.size() == 1 ? "Job " : "Jobs ") + QuotedList(jobs) +
                   " on FTP ID \"" + view_.ComboBoxFtp().Text() + "\" failed";
  notice.body = reason.empty() ? "The run did not end well; ostrel --history lists it." : reason;
  return notice;
}

std::vector<std::string> RunPipeline::RunSecrets() const {
  return {ctx_.values.runPassword,
          ctx_.Store().ReadString("Password", view_.ComboBoxFtp().Text(), "")};
}

std::optional<RunRecord> RunPipeline::FinishRecord() {
  if (!recorder_.Begun()) return std::nullopt;
  RunRecorder::End end;
  end.exitStatus = ctx_.state.exitStatus;
  end.clientStatus = lastExitStatus_;
  if (ctx_.values.testOnly)
    end.outcome = RecordOutcome::Test;
  else if (!lastOutcome_.started)
    end.outcome = RecordOutcome::Refused;
  else if (timedOut_)
    end.outcome = RecordOutcome::TimedOut;
  else if (!lastExitStatus_)
    end.outcome = RecordOutcome::Stopped;
  else if (*lastExitStatus_ == 0 && runMessage_.empty())
    end.outcome = RecordOutcome::Ok;
  else
    end.outcome = RecordOutcome::Failed;
  const bool failed = end.outcome != RecordOutcome::Ok && end.outcome != RecordOutcome::Test;
  if (failed && Unattended() && hooks_.notifyFailure &&
      ctx_.Store().ReadBool("Options", "NotifyOnFailure", true))
    hooks_.notifyFailure(FailureNotice(recorder_.Reason()));
  std::optional<RunRecord> kept;
  const std::string fault = recorder_.Finish(end, RunSecrets(), &kept);
  ++recordsFinished_;
  // The run itself went as it went: a record that could not be kept is only
  // mentioned where messages go.
  if (!fault.empty())
    ctx_.messages.Show("The record of this run could not be kept: " + fault, MsgKind::Warning, mbOK,
                       0, "Run", ctx_.state.logFile);
  return kept;
}

void RunPipeline::ReportClientFailed(int status) {
  RunFailureInputs in;
  in.outputTail = KeptOutputTail(recorder_.OutputPath(), kQuotedOutputLines, RunSecrets());
  in.failed = ClientFailedText(status, !in.outputTail.empty());
  // The record's reason is what failed, not the output quoted after it.
  recorder_.NoteFault(in.failed);
  // The history is offered only on a window that stays, to a person who
  // answers (a message log answers nothing), with the run already in it.
  std::optional<RunRecord> kept;
  if (ctx_.state.runStatus == rsKeepWindow && ctx_.state.logFile.empty() && hooks_.openHistory)
    kept = FinishRecord();
  in.offerHistory = kept.has_value();
  const RunFailureMessage m = WindowRunFailure(in);
  const std::uint16_t answer =
      ctx_.messages.Show(m.text, MsgKind::Error, m.buttons, 0, "Run", ctx_.state.logFile);
  if (kept && answer == mrYes) hooks_.openHistory(*kept);
}

bool RunPipeline::AskTrust() {
  trustAsked_ = false;
  if (!lastExitStatus_ || !trustReport_ ||
      (*lastExitStatus_ != kFtpCertificateNotTrusted && *lastExitStatus_ != kFtpHostKeyNotKnown))
    return false;
  const auto question = ReadTrustQuestion(trustReport_->Path(), launchedFtpId_,
                                          ctx_.Store().ReadString("Addr", launchedFtpId_, ""));
  if (!question) return false;
  trustAsked_ = true;
  recorder_.NoteFault(question->heading + ": " + question->reason);
  if (!ctx_.dialogs.AskTrust(*question)) return false;
  std::string error;
  const std::vector<std::string> words = SplitCommandText(launchedProgram_);
  auto probe = AdapterProbe(words.empty() ? std::string(kFtpAdapterName) : words[0]);
  if (TrustAsShown(*question, ctx_.Store(), *probe, error)) return true;
  Message(error, MsgKind::Error, mbOK, "Run");
  return false;
}

void RunPipeline::BitBtnRunClick(RunSender sender) {
  runMessage_.clear();
  lastExitStatus_.reset();
  lastOutcome_ = RunOutcome{};
  timedOut_ = false;
  ctx_.state.runStatus = rsGoOn;
  aliases_.ClearPasswordSeen();
  view_.SetBusy(true);
  try {
    Steps(sender);
  } catch (...) {
    // Nothing more of the request happens; the caller reports the error.
    view_.SetBusy(false);
    throw;
  }
  view_.SetBusy(false);

  if (!runMessage_.empty()) Message(runMessage_, MsgKind::Error, mbOK, "Run validation");
  // A run that went well may still have needed more than one connection
  // try, or found a server that tells no sizes: the log of an unattended
  // run keeps that, one line each.
  if (lastExitStatus_ && *lastExitStatus_ == 0 && Unattended() && !ctx_.state.logFile.empty() &&
      !lastOutcome_.reportedText.empty())
    Message("The FTP program noted:\r" + lastOutcome_.reportedText, MsgKind::Information, mbOK,
            "Run");
  if (lastExitStatus_ && *lastExitStatus_ != 0) {
    ctx_.state.exitStatus = kExitClientFailed;
    if (timedOut_) {
      // The time-out message has said why the program ended.
    } else if (!Unattended() && AskTrust()) {
      // Trusted now: the same jobs run again, from the start, and how that
      // run ends is the outcome.
      FinishRecord();
      ctx_.state.exitStatus = kExitOk;
      BitBtnRunClick(sender);
      return;
    } else if (!Unattended() && trustAsked_) {
      // The person saw why and cancelled: nothing was sent, nothing more to say.
    } else if (!Unattended()) {
      // Someone started this from the window and is waiting for it: without
      // a message a wrong password or a server that is down looks like success.
      ReportClientFailed(*lastExitStatus_);
    } else if (!ctx_.state.logFile.empty()) {
      const std::string reason = FtpAdapterReason(launchedProgram_, *lastExitStatus_);
      const std::string& said = lastOutcome_.failureText;
      Message("The FTP program ended with exit status " + std::to_string(*lastExitStatus_) +
                  (reason.empty() ? "." : ": " + reason + ".") + (said.empty() ? "" : "\r" + said),
              MsgKind::Warning, mbOK, "Run");
    }
  }
  switch (ctx_.state.runStatus) {
    case rsStartOver:
      FinishRecord();
      BitBtnRunClick(sender);
      return;
    case rsKeepWindow:
      FinishRecord();
      EraseBackups(ctx_.Store());
      return;
    case rsEndProgram:
      ctx_.state.exitStatus = kExitRunFault;
      [[fallthrough]];
    default:
      // A program that ends on a run message (a failed start, say) ended on
      // a fault, whatever the run status said.
      if (!runMessage_.empty() && ctx_.state.exitStatus == kExitOk)
        ctx_.state.exitStatus = kExitRunFault;
      FinishRecord();
      if (hooks_.exit) hooks_.exit();
  }
}

}  // namespace ostrel
