#include "startup/store_choice.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/read_error.h"
#include "startup/search_list.h"
#include "util/errors.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr const char* kStoreName = "ostrel.ini";

// Two names of one file: compared by their resolved paths, so that a link or
// "./" does not make Ostrel close and reopen the store it has open.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char ra[PATH_MAX];
  char rb[PATH_MAX];
  if (!realpath(a.c_str(), ra) || !realpath(b.c_str(), rb)) return false;
  return std::string(ra) == std::string(rb);
}

// Opens the store, naming the file and the system's reason when it exists
// but cannot be read: the INI layer only says that reading failed.
std::unique_ptr<TIniFile> OpenStore(const std::string& path, FileWriter* writer) {
  // A FIFO named by /I= would hold the start until something writes to it,
  // and opening a device may already do something: refused before any open.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    throw FileIoError(path + " is not a regular file: it is not an Ostrel store.");
  try {
    auto store = std::make_unique<TIniFile>(path, writer);
    // One user is current ("1"), whichever runs saved the store at once.
    store->KeepOneMark("Users", "1", "0");
    return store;
  } catch (const FileIoError&) {
    throw FileIoError("File Input/Output error: " + path + ": " + std::strerror(ReadError(path)));
  }
}

}  // namespace

char ParameterLetter(const std::string& arg) {
  if (arg.empty()) return 0;
  char c = arg[0];
  if (c == '/' || c == '-' || c == '%') c = arg.size() > 1 ? arg[1] : 0;
  return UpperCase(std::string(1, c))[0];
}

EarlyScan ScanStoreParameter(const std::vector<std::string>& args) {
  EarlyScan scan;
  for (const auto& arg : args) {
    char letter = ParameterLetter(arg);
    if (letter == 'I') {
      auto eq = arg.find('=');
      if (eq == std::string::npos) continue;
      std::string value = Trim(arg.substr(eq + 1));
      if (!value.empty()) scan.storeFile = value;
    } else if (letter == 'R') {
      scan.sawRun = true;
    }
  }
  return scan;
}

void ChooseStore(const std::vector<std::string>& args, const ProgramPaths& paths, Session& state,
                 MessageHelper& messages, FileWriter* writer) {
  EarlyScan scan = ScanStoreParameter(args);

  if (!scan.storeFile.empty()) {
    std::string path = scan.storeFile;
    if (!HasDirectoryPart(path)) path = FindOnSearchList(path, state.searchList);
    if (!path.empty() && FileExists(path)) {
      state.store = OpenStore(path, writer);
      state.defaultStoreName = path;
      state.currentIniName = path;
      return;
    }
    // Dropped here; the start-up parameter check reports it.
  }

  std::string chosen = FindOnSearchList(kStoreName, state.searchList);
  if (chosen.empty()) chosen = paths.HomeDir() + kStoreName;
  state.store = OpenStore(chosen, writer);
  state.defaultStoreName = chosen;
  state.currentIniName = chosen;

  // Empty means this file. Only the person writes UseIni (Setup's Options
  // page): an absolute path written here would follow a copied folder of
  // stores and quietly send its runs back to the original.
  std::string useIni = state.store->ReadString("Options", "UseIni", "");
  if (useIni.empty() || useIni == chosen) return;
  if (FileExists(useIni)) {
    if (!SameFile(useIni, chosen)) {
      // Unwritten defaults of the program's own file would be lost with it.
      state.store->Flush();
      state.store = OpenStore(useIni, writer);
      // Whoever reads the log of a run must see which store it used.
      if (!state.logFile.empty())
        messages.Show("Using store " + useIni, MsgKind::Information, mbOK, 0, "", state.logFile);
    }
    state.currentIniName = useIni;
    return;
  }
  std::string text =
      "INI file \"" + useIni +
      "\" not found.\rCorrect \"Use .INI file\" file name on Setup form Options page.";
  if (scan.sawRun) {
    state.pendingStartupMessage = text;
    return;
  }
  text += "\r\rUsing default INI \"" + state.defaultStoreName + "\".";
  messages.Show(text, MsgKind::Error, mbOK, 0, "Invalid INI file", state.logFile);
  state.currentIniName = useIni;
}

}  // namespace ostrel
