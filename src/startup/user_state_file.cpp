/*
 * Reads and writes the per-user state file as plain "name=value" lines. Reading ignores the
 * [Options] header and unknown lines, and strips a trailing CR so CRLF files read the same. A
 * field changes only when its line is present. Writing first creates the file's directory, then
 * writes the whole text at once. The NoChg helpers test for and strip a five-character prefix on
 * remembered placements.
 */
#include "startup/user_state_file.h"

#include <sstream>

#include "platform/paths.h"

namespace ostrel {

namespace {

// Sets value to the rest of the line only when the line starts with prefix exactly.
bool TakeValue(const std::string& line, const char* prefix, std::string& value) {
  std::string p(prefix);
  if (line.compare(0, p.size(), p) != 0) return false;
  value = line.substr(p.size());
  return true;
}

}  // namespace

bool ReadUserStateFile(const std::string& path, RememberedUserState& values) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The || chain stops at the first prefix that matches; a name repeated in the file keeps its
    // last value.
    TakeValue(line, "MainForm=", values.mainForm) ||
        TakeValue(line, "EditForm=", values.editForm) ||
        TakeValue(line, "CurUser=", values.curUser) ||
        TakeValue(line, "CurScript=", values.curScript) ||
        TakeValue(line, "RunJob=", values.runJob);
  }
  return true;
}

std::string UserStateText(const RememberedUserState& values) {
  return "[Options]\nCurUser=" + values.curUser + "\nCurScript=" + values.curScript +
         "\nMainForm=" + values.mainForm + "\nEditForm=" + values.editForm +
         "\nRunJob=" + values.runJob + "\n";
}

void WriteUserStateFile(const std::string& path, const RememberedUserState& values,
                        FileWriter& writer) {
  // The file lives in the per-user config folder, which a Read Only user
  // whose store is elsewhere may never have had made.
  const std::string dir = DirectoryOf(path);
  // A path without a directory part skips the directory step.
  if (!dir.empty()) MakeDirectories(dir, 0700);
  writer.WriteWhole(path, UserStateText(values), 0600);
}

bool IsUnchangedMark(const std::string& placement) {
  // Compares the first five characters only, so a shorter placement never matches.
  return placement.compare(0, 5, kNoChange) == 0;
}

std::string WithoutUnchangedMark(const std::string& placement) {
  // For example, "NoChg100,200" gives "100,200", and a placement without the mark comes back as it
  // is.
  return IsUnchangedMark(placement) ? placement.substr(5) : placement;
}

}  // namespace ostrel
