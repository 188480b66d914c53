#include "startup/option_loading.h"

#include <optional>

#include "platform/file_writer.h"
#include "script/ftp_program.h"
#include "startup/placement.h"
#include "startup/run_time_out.h"
#include "startup/search_list.h"
#include "store/store_routines.h"
#include "util/strbox.h"

namespace ostrel {

void EnsureScriptConstants(TIniFile& store, const std::string& currentParms) {
  if (store.ReadString("Options", "AllowEmptyOpenClose", "").empty())
    store.WriteString("Options", "AllowEmptyOpenClose", "0");
  if (store.ReadBool("Options", "AllowEmptyOpenClose", false)) return;
  if (!store.ReadString("ScriptConstants", "Open0", "").empty()) return;
  if (currentParms.compare(0, 15, kDefaultParms) == 0) {
    store.WriteString("ScriptConstants", "Open0", "open <Addr>");
    store.WriteString("ScriptConstants", "Open1", "<UserID>");
    store.WriteString("ScriptConstants", "Open2", "<Password>");
    store.WriteString("ScriptConstants", "Close0", "! pause");
    store.WriteString("ScriptConstants", "Close1", "quit");
  } else {
    store.WriteString("ScriptConstants", "Open0", "open <Addr>");
    store.WriteString("ScriptConstants", "Open1", "user <UserID>");
    store.WriteString("ScriptConstants", "Close0", "lexec  pause");
    store.WriteString("ScriptConstants", "Close1", "quit");
  }
}

void LoadOptions(Session& state, TIniVal& values, const ProgramPaths& paths, FormView& form,
                 const Screen& screen) {
  TIniFile& store = *state.store;

  // In Read Only mode the window goes where this user left it, not where
  // the shared store says.
  std::string placement = state.readOnlyMode && !state.remembered.mainForm.empty()
                              ? state.remembered.mainForm
                              : store.Find("Options", "MainForm").value_or("");
  values.mainFormPlacement = placement;
  ApplyPlacement(form, placement, false, screen);

  // A missing option gets its default written back, so that Setup shows it:
  // a name without a folder, which is in each user's own script folder. The
  // default that earlier versions wrote (beside the program, or in the
  // config folder) is taken for that default too: the script holds the
  // password and must not lie in a folder that others may enter.
  const std::optional<std::string> scriptFile = store.Find("Alias", "ScriptFile");
  const std::string ownDefault = kDefaultScriptName;
  values.scriptFile = scriptFile.value_or(ownDefault);
  if (!scriptFile || values.scriptFile == WithSlash(paths.programDir) + ownDefault ||
      values.scriptFile == WithSlash(paths.configDir) + ownDefault) {
    values.scriptFile = ownDefault;
    store.WriteString("Alias", "ScriptFile", values.scriptFile);
  }

  // The program reassigned in Read Only mode wins over the shared RunJob.
  std::optional<std::string> ftpProgram = store.Find("Options", "RunJob");
  if (!state.remembered.runJob.empty()) ftpProgram = state.remembered.runJob;
  if (ftpProgram) {
    values.ftpProgram = *ftpProgram;
  } else {
    values.ftpProgram = DefaultFtpProgram(state.searchList, state.programFile);
    store.WriteString("Options", "RunJob", values.ftpProgram);
  }

  // The parameter line in use is the one marked "1" in [Parms].
  if (store.ReadSection("Parms").empty()) {
    values.currentParms = kDefaultParms;
    store.WriteString("Parms", kDefaultParms, "1");
  } else {
    values.currentParms = FindKeyByValue(store, "Parms", "1", true);
  }

  if (!store.KeyExists("Options", "AutoExit")) store.WriteString("Options", "AutoExit", "0");
  values.testOnly = store.ReadBool("Options", "TestOnly", false);
  const std::optional<int> timeOut = ReadRunTimeOut(store);
  values.runTimeOut = timeOut.value_or(0);
  values.runTimeOutFault = timeOut ? "" : store.ReadString("Options", "RunTimeOut", "");
  if (!store.KeyExists("Options", "DeleteScript"))
    store.WriteString("Options", "DeleteScript", "1");

  // The job name part of a remembered job; the job list settles it later.
  const std::string& cur = state.remembered.curScript;
  values.currentJob = cur.find('|') != std::string::npos ? cur.substr(0, cur.find('|')) : "";

  EnsureScriptConstants(store, values.currentParms);
}

}  // namespace ostrel
