// The main window's life: the start-up sequence that runs while the window
// is created, the first-paint actions, Exit and Cancel, and the close
// sequence. It owns the store and the shared state records for the whole run
// and reaches the window, the person and the screen only through interfaces.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "launcher/exec_file.h"
#include "launcher/process_runner.h"
#include "platform/file_writer.h"
#include "platform/paths.h"
#include "schedule/scheduler_tools.h"
#include "script/alias_engine.h"
#include "script/script_builder.h"
#include "store/ini_val.h"
#include "store/job_store.h"
#include "store/prm_val.h"
#include "store/session.h"
#include "store/store_context.h"
#include "ui/main/edit_commands.h"
#include "ui/main/main_window_view.h"
#include "ui/main/run_pipeline.h"
#include "ui/main/selection_model.h"
#include "util/clock.h"
#include "util/dialogs.h"
#include "util/message.h"

namespace ostrel {

class FormMainRules {
 public:
  struct Environment {
    ProgramPaths paths;
    std::string logFile;              // the message log file name at start ("" shows dialogs)
    std::ostream* echo = nullptr;     // where logged messages are echoed
    FileWriter* writer = nullptr;     // store and state file writes; default atomic
    bool display = false;             // a person can see windows (the FTP client gets a terminal)
    ProcessRunner* runner = nullptr;  // how the FTP program runs; default a real process
    // The password read from --password-file, which stands for /P=.
    std::optional<std::string> filePassword;
    // How a failed unattended run is told to the desktop; default the
    // session bus's notification service.
    std::function<void(const DesktopNotice&)> notify;
    // How View script shows the script; true when the person chose Run.
    // Default: the script viewer through Dialogs.
    std::function<bool()> viewScript;
    // The programs schedules are handed to; default this machine's.
    SchedulerTools* schedulerTools = nullptr;
  };

  FormMainRules(MainWindowView& view, Dialogs& dialogs, const Clock& clock, const Screen& screen,
                Environment env);

  // The start-up sequence, with the command-line arguments (without argv[0]).
  void FormCreate(const std::vector<std::string>& args);
  // First paint of the main window: acts on what start-up decided.
  void FormPaint();
  // The job list has been drawn once: each job gets the mark of its last
  // run. Reading the run records can take a while on a long history, so it
  // waits until the person sees the window; an unattended run reads none.
  void JobListPainted();
  // Exit and Cancel: keep the placement, then close the window.
  void BitBtnCancelClick();
  // The window became active: the job list follows the job index.
  void FormActivate();
  // Run, View script or the hidden Save item (and the first paint's requests).
  void RunRequest(RunSender sender);
  // A button or menu item by its name: true when it is one of the run
  // requests (Run, View script, Save), File > Run history… or Schedule…
  // and was handled; the Edit, Setup and Help commands are the edit commands'
  // (Commands()->Command).
  bool RunCommand(const std::string& sender);
  // File > Run history…: the runs kept so far through
  // the history service, for the FTP ID the window shows, with select
  // selected when given. A run log that cannot be read is reported and
  // nothing opens.
  void OpenRunHistory(const std::optional<RunRecord>& select = std::nullopt);
  // File > Schedule… and the job list's pop-up item: the Schedule dialog
  // for the selected jobs of the FTP ID the window shows. Nothing opens
  // when no job is selected.
  void OpenSchedule();
  // What a control of the window reports ("ComboBoxFtp", "ListBoxJobName",
  // ...), handed to the selection model's rule for it as one user-level
  // operation. Events that no rule takes do nothing.
  void HandleControlEvent(const std::string& control, ControlEvent event);
  // The close sequence; the store is closed afterwards.
  void FormClose();

  // The event loop kept alive while the FTP program runs, so that the
  // windows repaint; it also decides what happens to input meanwhile.
  // Without one the window thread blocks until the program ends. Set
  // before FormCreate.
  void SetRunPump(EventPump* pump) { runPump_ = pump; }

  // Whether the start would wait for a person: anything but an unattended run.
  bool WaitsForPerson() const { return state_.runMode != 'R'; }

  Session& State() { return state_; }
  const ProgramPaths& Paths() const { return env_.paths; }
  FileWriter& Writer() { return *env_.writer; }
  // Where runs are recorded; null before start-up made it.
  const RunJournal* Journal() const { return journal_.get(); }
  MainWindowView& View() { return view_; }
  const Screen& ScreenSize() const { return screen_; }
  TIniVal& Values() { return values_; }
  TPrmVal& PrmVal() { return prmVal_; }
  MessageHelper& Messages() { return messages_; }
  StoreContext& Context() { return context_; }
  JobStore& Jobs() { return *jobs_; }
  MainSelection& Selection() { return *selection_; }
  RunPipeline& Pipeline() { return *pipeline_; }
  AliasEngine& Aliases() { return *aliases_; }
  // Runs one user-level operation: errors are reported, and what it changed
  // in the store reaches the disk once at its end.
  bool Handle(const std::function<void()>& operation);
  // Shows a message with the program-wide log file name.
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons, int helpContext,
                        const std::string& title);

  // ---- Edit, File > Setup and Help commands ----
  // The clipboard, help window and About box the commands use; set before
  // FormCreate or at least before the first command. Exit is always
  // BitBtnCancelClick.
  void SetClipboard(Clipboard* clipboard) { editServices_.clipboard = clipboard; }
  void SetHelp(HelpViewer* help) { editServices_.help = help; }
  void SetAbout(std::function<void()> about) { editServices_.about = std::move(about); }
  // How File > Run history… shows the history window; left empty, the
  // command is disabled.
  void SetHistory(std::function<void(const HistoryWindowRequest&)> show) {
    editServices_.history = std::move(show);
  }
  // How File > Schedule… shows the Schedule dialog, modally, over the rules
  // of the opening; left empty, the command is disabled.
  void SetScheduleDialog(std::function<void(ScheduleRules&)> show) {
    editServices_.schedule = std::move(show);
  }
  // Where F1 and the Help commands go; null when there is no help.
  HelpViewer* Help() const { return editServices_.help; }
  // How File > Setup shows the dialog (see InstallSetupDialog); left empty,
  // Setup opens nothing and counts as cancelled.
  void SetSetupDialog(std::function<SetupOutcome()> open) {
    editServices_.setupDialog = std::move(open);
  }
  // Shows the Setup dialog as File > Setup does and returns how it ended.
  SetupOutcome OpenSetupDialog() {
    return editServices_.setupDialog ? editServices_.setupDialog() : SetupOutcome::Cancelled;
  }
  // Made by FormCreate once the selection model exists; null before, and
  // when start-up failed before that.
  EditCommands* Commands() { return commands_.get(); }

 private:
  // Runs a handler; a store or file error that escapes is reported, not lost.
  // False when one did.
  bool Guarded(const std::function<void()>& step);
  void BuildPathsAndTitle();
  void BuildRunObjects();
  void DetectReadOnly(const std::vector<std::string>& args);
  void ApplyModeLayout();
  void WriteUserStateOnClose();
  std::string CurrentJobKey();
  // Reads the run records and marks each listed job with its last run.
  void ShowRunResults();

  MainWindowView& view_;
  Dialogs& dialogs_;
  const Screen& screen_;
  Environment env_;
  MessageHelper messages_;
  Session state_;
  TIniVal values_;
  TPrmVal prmVal_;
  std::string startupFtpProgram_;
  const Clock& clock_;
  StoreContext context_;
  std::unique_ptr<JobStore> jobs_;
  std::unique_ptr<MainSelection> selection_;
  TExecFile execFile_;
  std::unique_ptr<ExecFileRunner> execRunner_;
  std::unique_ptr<ScriptContext> scriptContext_;
  std::unique_ptr<AliasEngine> aliases_;
  std::unique_ptr<ScriptBuilder> builder_;
  std::unique_ptr<RunJournal> journal_;  // where each run's record is kept
  std::unique_ptr<RunPipeline> pipeline_;
  EditServices editServices_;
  std::unique_ptr<EditCommands> commands_;  // Edit, File > Setup and Help commands
  bool firstPaintDone_ = false;
  EventPump* runPump_ = nullptr;
  // A store that cannot be written is reported once until a write succeeds.
  bool storeWriteReported_ = false;
  bool startFailed_ = false;
};

// The title the window takes from the program file's name: the name without
// its extension, or "Ostrel" when the name is Ostrel's own in any letter case.
std::string TitleFromProgramFile(const std::string& programFile);

}  // namespace ostrel
