#include "script/ftp_program.h"

#include "launcher/command_text.h"
#include "launcher/spawn.h"
#include "platform/file_writer.h"
#include "platform/paths.h"
#include "util/strbox.h"

namespace ostrel {

std::string DefaultFtpProgram(const std::vector<std::string>& searchList,
                              const std::string& programFile) {
  std::string found = FindOnSearchList(kFtpAdapterName, searchList);
  int notFound = 0;
  if (found.empty()) found = FindProgram(kFtpAdapterName, notFound);
  if (found.empty()) found = ChangeExtension(programFile, ".bat");
  return found;
}

std::string ChosenFtpProgram(const std::string& parameter, const std::string& reassigned,
                             const std::string& runJob) {
  if (!parameter.empty()) return parameter;
  if (!reassigned.empty()) return reassigned;
  return runJob;
}

FtpProgramCheck CheckFtpProgram(const std::string& command) {
  if (command.empty()) return {false, "", "Ftp Executable file required."};
  const std::string program = StripCommandInterpreter(command);
  if (!FileExists(program)) return {false, "", "FTP executable file " + program + " not found."};
  return {true, Trim(command), ""};
}

}  // namespace ostrel
