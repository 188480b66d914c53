// The run request: everything between pressing Run (or View script, or the
// unattended start) and handing the main window back or ending the program.
// It reads the run's inputs, validates them one by one with a message for
// each fault, builds the script, lets the user view it, starts the FTP
// program and waits for it, and wipes the script. The run status, checked
// before every step, decides whether the next one happens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/process_runner.h"
#include "platform/desktop_notice.h"
#include "platform/private_file.h"
#include "script/alias_engine.h"
#include "script/ftp_program.h"
#include "script/script_builder.h"
#include "script/script_context.h"
#include "store/job_store.h"
#include "ui/main/main_window_view.h"
#include "ui/main/run_recorder.h"
#include "ui/main/selection_model.h"

namespace ostrel {

// Who sent the request: it decides run, view or save only.
enum class RunSender { BitBtnRun, FileMenuRun, BitBtnEditScript, FileMenuEditScript, FileMenuSave };

class RunPipeline {
 public:
  struct Hooks {
    // Closes the main window, which ends the program (Exit).
    std::function<void()> exit;
    // Shows the script viewer on the script file; true when the user chose Run.
    std::function<bool()> viewScript;
    // Tells the desktop that an unattended run failed (none when empty).
    std::function<void(const DesktopNotice&)> notifyFailure;
    // Opens the run history with the given run, as the run log holds it,
    // selected; when empty a failed run does not offer the history.
    std::function<void(const RunRecord&)> openHistory;
  };

  RunPipeline(const ScriptContext& context, AliasEngine& aliases, ScriptBuilder& builder,
              JobStore& jobs, StoreContext& storeContext, MainSelection& selection,
              MainWindowView& view, ProcessRunner& runner, Hooks hooks);

  void BitBtnRunClick(RunSender sender);

  // Where each run's record and output are kept; none without it.
  void SetJournal(const RunJournal* journal) { recorder_ = RunRecorder(journal); }

  // The steps, public so that the Setup dialog's Options page and tests can
  // reach them.
  void ReadFtpAddress();
  // The executable command when found (or reassigned). When not, the person
  // has been told or the log has the fault; fault is then what stopped the
  // run, or "" when the person declined the offered fix.
  FtpProgramCheck CheckFtpExecutable();
  void ValidateRun(RunSender sender);
  void SaveSelection();
  void ViewScript();
  bool LaunchFtp(const std::string& commandLine);

  const std::optional<std::string>& FtpAddress() const { return ftpAddress_; }
  const std::string& RunMessage() const { return runMessage_; }
  // How the FTP program ended in the last run that started it.
  std::optional<int> LastExitStatus() const { return lastExitStatus_; }
  // How many runs ended with a record so far: the window reads the records
  // again only when this moved.
  int RecordsFinished() const { return recordsFinished_; }

 private:
  int recordsFinished_ = 0;
  bool Go() const { return ctx_.state.runStatus == rsGoOn; }
  bool Unattended() const { return ctx_.Unattended(); }
  bool SetupAllowed() const { return !ctx_.state.readOnlyMode; }
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                        const std::string& title);
  SetupOutcome OpenSetup(const std::string& page);
  // A fault the person can fix in Setup: with Setup allowed, asks whether to
  // fix it now (question after text) and opens the page on Yes; else says
  // so, with readOnlyTail after text. Returns true when the person kept what
  // they did in Setup, so that the request starts over; after Cancel (or No)
  // the request stops instead of asking the same again.
  bool OfferSetupFix(const std::string& text, const std::string& question,
                     const std::string& readOnlyTail, MsgKind readOnlyKind,
                     const std::string& title, const std::string& page);
  std::string DefaultExecutable() const;
  std::optional<std::string> AddressOfShownFtpId() const;
  std::vector<std::string> SelectedJobKeys() const;
  std::vector<std::string> SelectedJobNames() const;
  // What failed in a window run whose FTP program ended with a failure;
  // outputQuoted: the message goes on with the program's last lines.
  std::string ClientFailedText(int status, bool outputQuoted) const;
  // The window run's one message when its FTP program failed.
  void ReportClientFailed(int status);
  bool AnyJobSelected() const;
  void Steps(RunSender sender);
  // Starts the record of the run about to start; returns the kept output's path.
  std::string BeginRecord();
  // Keeps the record of the run this request started, now that its end is
  // known; returns it as kept, or nullopt when none was begun or kept.
  std::optional<RunRecord> FinishRecord();
  // The passwords a record and a quoted output must not show.
  std::vector<std::string> RunSecrets() const;
  // The desktop notification of a failed unattended run.
  DesktopNotice FailureNotice(const std::string& reason) const;

  ScriptContext ctx_;
  AliasEngine& aliases_;
  ScriptBuilder& builder_;
  JobStore& jobs_;
  StoreContext& storeContext_;
  MainSelection& selection_;
  MainWindowView& view_;
  ProcessRunner& runner_;
  Hooks hooks_;
  std::optional<std::string> ftpAddress_;  // nothing: the FTP ID has no address
  std::string parameters_;
  std::string runMessage_;
  std::optional<int> lastExitStatus_;
  RunOutcome lastOutcome_;  // how the last started program ended, with what it said
  bool timedOut_ = false;   // the last program was ended for running past RunTimeOut
  // What the last started run was for, as its window title and failure name them.
  std::vector<std::string> launchedJobs_;
  std::string launchedFtpId_;
  std::string launchedProgram_;  // the FTP program of the last launch, as started
  RunRecorder recorder_{nullptr};
  // Where the adapter writes the facts of a server it did not trust, for a
  // run from the window; null for an unattended run.
  std::unique_ptr<PrivateFile> trustReport_;
  bool trustAsked_ = false;  // the last run's server was shown in the trust dialog
  // After a run stopped at a server it did not trust: shows the trust
  // dialog; true when the person trusted it and it is now trusted.
  bool AskTrust();
};

}  // namespace ostrel
