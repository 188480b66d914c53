#include "script/script_builder.h"

#include <poll.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/stop_signals.h"
#include "script/outside_values.h"
#include "script/text_find.h"
#include "store/ini_file.h"
#include "util/errors.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

bool IsLocalPause(const std::string& line) {
  if (line.find('!') == std::string::npos) return false;
  std::string squeezed;
  for (char c : line) {
    if (c != ' ') squeezed += c;
  }
  return UpperCase(squeezed) == "!PAUSE";
}

}  // namespace

ScriptBuilder::ScriptBuilder(const ScriptContext& context, AliasEngine& aliases,
                             std::string defaultScriptFile)
    : ctx_(context), aliases_(aliases), defaultScriptFile_(std::move(defaultScriptFile)) {}

ScriptBuilder::~ScriptBuilder() {
  writer_.reset();
  // A run cut short by an error leaves no password behind.
  if (scriptSlot_ >= 0) WipeFile(ctx_.values.scriptFile);
  ForgetSecretFile(scriptSlot_);
  ForgetWorkCopy();
  ReleaseRunLock();
}

bool ScriptBuilder::DeleteScriptOn() const {
  return ctx_.Store().ReadBool("Options", "DeleteScript", true);
}

void ScriptBuilder::ReleaseRunLock() {
  runLock_.Release(uniqueRun_);
  uniqueRun_ = false;
}

void ScriptBuilder::ForgetWorkCopy() {
  ForgetSecretFile(copySlot_);
  copySlot_ = -1;
}

std::string ScriptBuilder::WorkCopyName(const std::string& scriptFile) {
  return ChangeExtension(scriptFile, ".@NW");
}

std::string ScriptBuilder::ConfiguredScriptFile() const {
  std::string name = aliases_.ScriptFileOverride();
  if (name.empty()) name = ctx_.Store().ReadString("Alias", "ScriptFile", "");
  if (name.empty()) return defaultScriptFile_;
  // A name without a folder is in the user's own script folder.
  const std::size_t slash = defaultScriptFile_.rfind('/');
  if (name.find('/') == std::string::npos && slash != std::string::npos)
    name = defaultScriptFile_.substr(0, slash + 1) + name;
  return name;
}

void ScriptBuilder::WipeDeadRuns() {
  const std::string name = ConfiguredScriptFile();
  WipeLeftScripts(defaultScriptFile_);
  if (name == defaultScriptFile_) return;
  WipeLeftScripts(name);
  // A pinned script whose run record nobody holds was left by a run that is
  // gone; with DeleteScript off the person keeps their scripts.
  if (!DeleteScriptOn()) return;
  FileLock probe;
  if (probe.TryLock(RunRecordName(name), false) != FileLock::Result::Locked) return;
  WipeFile(name);
  WipeFile(WorkCopyName(name));
  probe.Release(false);
}

void ScriptBuilder::ResolveScriptFile() {
  ReleaseRunLock();
  const std::string startupName = aliases_.ScriptFileOverride();
  // The store keeps the default as a name without a folder: each user's
  // runs then write to their own script folder.
  if (startupName.empty() && ctx_.Store().ReadString("Alias", "ScriptFile", "").empty())
    ctx_.Store().WriteString("Alias", "ScriptFile", FileNameOf(defaultScriptFile_));
  // Decided here, not by the run's checks later: the name goes into the
  // parameter line, which the FTP program reads.
  const std::string name = ConfiguredScriptFile();
  ctx_.values.scriptFile = name;

  // Only a name the user chose is pinned: a custom command line or a person
  // may rely on it.
  const bool pinned = !startupName.empty() || name != defaultScriptFile_;
  WipeLeftScripts(name);
  if (!pinned) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string own = UniqueScriptName(name);
      if (runLock_.CreateLocked(RunRecordName(own)) == FileLock::Result::Locked) {
        uniqueRun_ = true;
        ctx_.values.scriptFile = own;
        return;
      }
      // A missing folder is for the run's checks to report.
      if (errno != EEXIST) return;
    }
    return;
  }
  // Another start looking for a dead run's script holds the record for a
  // moment only: that is not a run using it.
  FileLock::Result lock = FileLock::Result::Busy;
  for (int attempt = 0; attempt < 10 && lock == FileLock::Result::Busy; ++attempt) {
    if (attempt > 0) ::poll(nullptr, 0, 50);
    lock = runLock_.TryLock(RunRecordName(name), true);
  }
  if (lock == FileLock::Result::Locked) {
    // No run holds it, so a script there was left by a run that is gone.
    if (DeleteScriptOn()) {
      WipeFile(name);
      WipeFile(WorkCopyName(name));
    }
  } else if (lock == FileLock::Result::Busy) {
    const pid_t owner = LockRecordOwner(RunRecordName(name));
    ctx_.messages.Show("ScriptFile " + name + " is in use by another run" +
                           (owner > 0 ? " (process " + std::to_string(owner) + ")" : "") +
                           ".\rThis run did not start. Run it again when the other run has "
                           "ended, or give it a ScriptFile of its own.",
                       MsgKind::Error, mbOK, 0, "ScriptFile in use", ctx_.state.logFile);
    ctx_.state.runStatus = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
  }
}

bool ScriptBuilder::OpenScript(bool makeWorkCopy) {
  const std::string& file = ctx_.values.scriptFile;
  writer_.reset();
  writeFailed_ = false;
  try {
    if (makeWorkCopy) {
      const std::string copy = WorkCopyName(file);
      CopyFileBytes(file, copy);  // a failed copy shows when it is read
      ForgetWorkCopy();
      copySlot_ = RegisterSecretFile(copy);
      workCopyOpen_ = true;
      workLines_ = ReadTextLines(copy);
    }
    writer_ = std::make_unique<ScriptFileWriter>(file);
  } catch (const FileIoError&) {
    // The request ends here; the copy of the script must not stay behind.
    if (workCopyOpen_) WipeFile(WorkCopyName(file));
    ForgetWorkCopy();
    workCopyOpen_ = false;
    workLines_.clear();
    ReleaseRunLock();
    throw;
  }
  ForgetSecretFile(scriptSlot_);
  scriptSlot_ = DeleteScriptOn() ? RegisterSecretFile(file) : -1;
  return true;
}

void ScriptBuilder::WriteScriptConstants(std::string_view kind, bool allowPasswordPrompt) {
  for (int n = 0;; ++n) {
    const std::string key = std::string(kind) + std::to_string(n);
    const std::string written = ctx_.Store().ReadString("ScriptConstants", key, "NoMore");
    const std::string line = aliases_.SubstituteAliases(written, allowPasswordPrompt);
    if (line == "NoMore") return;
    if (!AcceptOutsideValues(ctx_, aliases_, written, line)) return;
    // The empty password of a key login keeps its line: the FTP program
    // reads the line after the user ID as the password.
    if (!line.empty() || (aliases_.KeyLogin() && ContainsText(written, "<PASSWORD>")))
      WriteScriptLine(line);
  }
}

std::vector<std::string> ScriptBuilder::DetailLines(const std::string& jobKey) const {
  return ctx_.Store().ReadSection(jobKey);
}

std::vector<std::string> ScriptBuilder::MissingDetailLines(const std::string& jobKey) {
  unsigned char& status = ctx_.state.runStatus;
  const std::string job = BeforeChar(jobKey, '|');
  const char* const title = "Enter detail scripts";
  if (ctx_.state.runMode == 'R') {
    runMessage_ = "Detail scripts not found for Job \"" + jobKey + "\"";
    status = rsEndProgram;
    return {};
  }
  if (ctx_.state.readOnlyMode) {
    ctx_.messages.Show("Detail scripts not found for Job \"" + job +
                           "\".\rContact your System Administrator to add the scripts.",
                       MsgKind::Information, mbOK, 0, title, ctx_.state.logFile);
    status = rsKeepWindow;
    return {};
  }
  const auto answer =
      ctx_.messages.Show("Detail scripts not found for Job \"" + job + "\". Enter now?",
                         MsgKind::Information, mbYes | mbNo, 0, title, ctx_.state.logFile);
  if (answer != mrYes) {
    status = rsKeepWindow;
    return {};
  }
  // Left without keeping anything, the lines are still missing: the run
  // stops rather than asking again.
  if (!SetupKept(AskSetup(openSetup, "0,3"))) {
    status = rsKeepWindow;
    return {};
  }
  status = rsStartOver;
  return DetailLines(jobKey);
}

void ScriptBuilder::WriteDetailLines(const std::vector<std::string>& selectedJobKeys,
                                     bool allowPasswordPrompt) {
  for (const std::string& jobKey : selectedJobKeys) {
    std::vector<std::string> lines = DetailLines(jobKey);
    if (lines.empty() && ctx_.state.runStatus == rsGoOn) lines = MissingDetailLines(jobKey);
    for (const std::string& key : lines) {
      // A repeated detail line is stored with 0xFE bytes appended to keep its
      // key apart from the earlier one; they are no part of the command. The
      // mark comes off before substitution so that an alias value can never
      // be cut by it.
      const std::size_t mark = key.find('\xFE');
      const std::string written = mark == std::string::npos ? key : key.substr(0, mark);
      const std::string line = aliases_.SubstituteAliases(written, allowPasswordPrompt);
      if (!AcceptOutsideValues(ctx_, aliases_, written, line)) return;
      if (!line.empty()) WriteScriptLine(line);
    }
  }
}

void ScriptBuilder::WriteScriptLine(const std::string& line) {
  if (ctx_.Unattended() && IsLocalPause(line)) return;
  WritePlainLine(line);
}

void ScriptBuilder::WritePlainLine(const std::string& line) {
  if (writeFailed_) return;
  if (!writer_) throw FileIoError("File Input/Output error: " + ctx_.values.scriptFile);
  // Whatever a value held, one line of the job stays one line of the script;
  // the line itself is not quoted, since it may hold the password.
  if (line.find_first_of("\r\n") != std::string::npos) {
    FailWrite("");
    ctx_.messages.Show(
        "A value put into the script holds a line break, which would make the rest of it lines "
        "of their own.\rThe run did not start, and the script was wiped.",
        MsgKind::Error, mbOK, 0, "Run validation", ctx_.state.logFile);
    return;
  }
  try {
    writer_->WriteLine(line);
  } catch (const FileIoError& e) {
    FailWrite(e.what());
  }
}

void ScriptBuilder::FailWrite(const std::string& text) {
  writeFailed_ = true;
  writer_.reset();
  // Whatever reached the disk is wiped whatever DeleteScript says: it may
  // hold the password, and it must never be run.
  WipeFile(ctx_.values.scriptFile);
  ForgetSecretFile(scriptSlot_);
  scriptSlot_ = -1;
  ctx_.state.runStatus = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
  if (!text.empty())
    ctx_.messages.Show(text, MsgKind::Error, mbOK, 0, "FileWrite", ctx_.state.logFile);
}

bool ScriptBuilder::CloseScript(bool makeWorkCopy) {
  bool ok = true;
  if (makeWorkCopy && workCopyOpen_) {
    workLines_.clear();
    workCopyOpen_ = false;
    // The viewed script may hold anything the user typed into it.
    ok = WipeFile(WorkCopyName(ctx_.values.scriptFile));
    ForgetWorkCopy();
  }
  bool whole = !writeFailed_;
  if (writer_) {
    try {
      writer_->Close();
    } catch (const FileIoError&) {
      ok = false;
      whole = false;
    }
    writer_.reset();
  }
  if (!ok) {
    ctx_.messages.Show("File Input/Output error", MsgKind::Error, mbOK, 0, "FileClose",
                       ctx_.state.logFile);
  }
  if (!whole && !writeFailed_) FailWrite("");
  return ok && whole;
}

void ScriptBuilder::RewriteAfterView() {
  unsigned char& status = ctx_.state.runStatus;
  // Without a kept password reference the viewed file is already final.
  if (status != rsGoOn || !aliases_.PasswordSeen()) return;
  OpenScript(true);
  aliases_.ClearPasswordSeen();
  const std::vector<std::string> lines = workLines_;
  for (std::string line : lines) {
    if (UpperCase(line) == "<PASSWORD>") {
      // The line that stood for the password gets it as typed. With no
      // password known yet it is asked for now, as a direct run would have;
      // otherwise the login would take the next command as its password.
      if (ctx_.values.runPassword.empty() && status == rsGoOn) {
        if (!aliases_.AskRunPassword() && !ctx_.Unattended()) status = rsKeepWindow;
      }
      line = ctx_.values.runPassword;
    }
    const std::string written = line;
    line = aliases_.SubstituteAliases(line, true);
    if (!AcceptOutsideValues(ctx_, aliases_, written, line)) break;
    if (!line.empty()) WritePlainLine(line);
  }
  CloseScript(true);
}

void ScriptBuilder::WipeScript() {
  if (DeleteScriptOn()) WipeFile(ctx_.values.scriptFile);
  ForgetSecretFile(scriptSlot_);
  scriptSlot_ = -1;
  ReleaseRunLock();
}

}  // namespace ostrel
