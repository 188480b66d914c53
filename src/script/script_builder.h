// The script builder: writes the FTP script that the FTP program executes —
// opening commands, the detail lines of the selected jobs, closing commands —
// each line after alias substitution; rewrites it once more after the user
// has viewed it; wipes it after the run.
//
// The run request calls these in order and checks the run status between
// them; the builder never starts the FTP program. Creating the file throws
// FileIoError, which ends the run request. A write or close that fails is
// reported here, the partial script is wiped and the run status becomes a
// fault: a script that is not whole is never run.
//
// Each run writes a script of its own beside the configured one, so that two
// runs at the same time never share one, unless the user pinned the name: a
// <SCRIPTFILE> start-up value, or a ScriptFile that differs from the default
// the program writes into every store. A pinned script is locked for the run;
// a second run on it is refused with a message.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "script/alias_engine.h"
#include "script/script_context.h"
#include "script/script_file.h"
#include "script/setup_request.h"

namespace ostrel {

class ScriptBuilder {
 public:
  // defaultScriptFile (in the user's own script folder) is used when the
  // store names no script file, or names one without a folder: such a name
  // is in defaultScriptFile's folder. A store without a ScriptFile gets the
  // default's name without its folder, so that every user of the store has
  // their own.
  ScriptBuilder(const ScriptContext& context, AliasEngine& aliases, std::string defaultScriptFile);
  ~ScriptBuilder();
  ScriptBuilder(const ScriptBuilder&) = delete;
  ScriptBuilder& operator=(const ScriptBuilder&) = delete;

  // How the builder opens Setup on a page; set by the window that owns it.
  // Left empty, no Setup can open and a missing-lines fix counts as Cancel.
  SetupRequest openSetup;

  // Fixes the run's script file name: the start-up <SCRIPTFILE> value (the
  // store is left alone), else [Alias] / "ScriptFile", else the default; a
  // name without a folder is in the default's folder. Unless the name is
  // pinned, the run gets its own unique name beside it. Wipes what runs that
  // are gone left there, and takes the run's lock; a pinned script in use by
  // another run is reported and ends the request (run status).
  void ResolveScriptFile();

  // What every start does, whatever it does next: wipes the scripts (and
  // work copies) that runs which are gone left beside the default and the
  // configured script, and a pinned script whose run record nobody holds.
  void WipeDeadRuns();

  // Creates (or truncates) the script file for writing. With makeWorkCopy the
  // file as it stands is first copied to the work copy and read from there.
  bool OpenScript(bool makeWorkCopy);

  // kind "Open" or "Close": the numbered [ScriptConstants] commands from 0 up
  // to the first missing number (or a command that reads "NoMore"); commands
  // that come out empty are skipped.
  void WriteScriptConstants(std::string_view kind, bool allowPasswordPrompt);

  // The detail lines of each selected job, jobs in the order given (the job
  // list's order). A job without lines is dealt with by the run mode: "R"
  // records the run message and ends the program; Read Only mode tells the
  // user; otherwise the user may enter them in the Setup dialog at once: kept
  // there, the lines are read again and the run starts over; left with
  // Cancel, the run stops.
  void WriteDetailLines(const std::vector<std::string>& selectedJobKeys, bool allowPasswordPrompt);

  // One line; in an unattended run a local pause ("!pause", blanks and letter
  // case ignored) is dropped, since nobody would press a key.
  void WriteScriptLine(const std::string& line);

  // Writes out and closes the script (and deletes the work copy). False after
  // reporting an I/O failure.
  bool CloseScript(bool makeWorkCopy);

  // After the user chose Run in the viewer: substitutes the viewed file once
  // more with the password allowed, so the password reaches the file only now.
  void RewriteAfterView();

  // Unless Options/DeleteScript is off: overwrites the script's whole content,
  // forces it to disk and deletes the file. Failures are ignored. Ends the
  // run's hold on the script either way.
  void WipeScript();

  // "Detail scripts not found for Job ..." in an "R" run; empty otherwise.
  const std::string& RunMessage() const { return runMessage_; }
  void ClearRunMessage() { runMessage_.clear(); }

  // The work copy beside the script: the same name with the extension ".@NW".
  static std::string WorkCopyName(const std::string& scriptFile);

 private:
  // The script file name a run would take before its own unique name: the
  // start-up value, the store's, or the default.
  std::string ConfiguredScriptFile() const;
  std::vector<std::string> DetailLines(const std::string& jobKey) const;
  std::vector<std::string> MissingDetailLines(const std::string& jobKey);
  void WritePlainLine(const std::string& line);
  void FailWrite(const std::string& text);
  bool DeleteScriptOn() const;
  void ReleaseRunLock();
  void ForgetWorkCopy();

  ScriptContext ctx_;
  AliasEngine& aliases_;
  std::string defaultScriptFile_;
  std::unique_ptr<ScriptFileWriter> writer_;
  std::vector<std::string> workLines_;
  bool workCopyOpen_ = false;
  bool writeFailed_ = false;
  std::string runMessage_;
  FileLock runLock_;
  bool uniqueRun_ = false;  // the run record is this run's own and goes with it
  int scriptSlot_ = -1;     // the script's place among the files a stop signal wipes
  int copySlot_ = -1;
};

}  // namespace ostrel
