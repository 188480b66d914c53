/*
 * Works out which FTP program a run starts, checks that it exists, turns the store's [Options]
 * into environment settings for ostrel-ftp, and reads a reason from its exit status. Every
 * function takes plain values and returns a result, with no state shared between calls. A run
 * picks its program with ChosenFtpProgram, and DefaultFtpProgram supplies the fallback.
 */
#include "script/ftp_program.h"

#include "launcher/command_text.h"
#include "launcher/spawn.h"
#include "platform/file_writer.h"
#include "platform/paths.h"
#include "util/ftp_exit_status.h"
#include "util/strbox.h"

namespace ostrel {

std::string DefaultFtpProgram(const std::vector<std::string>& searchList,
                              const std::string& programFile) {
  std::string found = FindOnSearchList(kFtpAdapterName, searchList);
  int notFound = 0;
  if (found.empty()) found = FindProgram(kFtpAdapterName, notFound);
  // Neither search found the adapter, so a name is returned anyway; it is never empty here.
  if (found.empty()) found = ChangeExtension(programFile, ".bat");
  return found;
}

std::string ChosenFtpProgram(const std::string& parameter, const std::string& reassigned,
                             const std::string& runJob) {
  // An empty string counts as not given, so a blank parameter falls through to the next choice.
  if (!parameter.empty()) return parameter;
  if (!reassigned.empty()) return reassigned;
  return runJob;
}

FtpProgramCheck CheckFtpProgram(const std::string& command) {
  if (command.empty()) return {false, "", "Ftp Executable file required."};
  // Existence is tested on the program without its shell call, but the check hands back the whole
  // trimmed command.
  const std::string program = StripCommandInterpreter(command);
  if (!FileExists(program)) return {false, "", "FTP executable file " + program + " not found."};
  return {true, Trim(command), ""};
}

std::vector<std::string> FtpProgramEnvironment(const TIniFile& store, std::optional<int> retries) {
  std::vector<std::string> settings;
  if (store.ReadBool("Options", "UseLftp", false)) settings.push_back("OSTREL_FTP_CLIENT=lftp");
  const std::string ca = Trim(store.ReadString("Options", "TlsCaFile", ""));
  if (!ca.empty()) settings.push_back("OSTREL_TLS_CA_FILE=" + ca);
  const std::string fingerprint = Trim(store.ReadString("Options", "TlsFingerprint", ""));
  if (!fingerprint.empty()) settings.push_back("OSTREL_TLS_FINGERPRINT=" + fingerprint);
  // On unless the store turns it off: the adapter checks sizes by default.
  if (!store.ReadBool("Options", "VerifySize", true)) settings.push_back("OSTREL_VERIFY_SIZE=0");
  if (store.ReadBool("Options", "UploadTempName", false))
    settings.push_back("OSTREL_UPLOAD_TEMP_NAME=1");
  // Passed as written: the adapter says what is wrong with a value.
  for (const auto& [key, name] : {std::pair{"ConnectRetries", "OSTREL_CONNECT_RETRIES"},
                                  std::pair{"ConnectRetryDelay", "OSTREL_CONNECT_RETRY_DELAY"}}) {
    const std::string value = Trim(store.ReadString("Options", key, ""));
    // When retries is given, the stored ConnectRetries is skipped and added once after the loop,
    // so only one OSTREL_CONNECT_RETRIES setting appears; ConnectRetryDelay still passes.
    if (!value.empty() && !(retries && key == std::string_view("ConnectRetries")))
      settings.push_back(std::string(name) + "=" + value);
  }
  if (retries) settings.push_back("OSTREL_CONNECT_RETRIES=" + std::to_string(*retries));
  return settings;
}

std::string FtpAdapterReason(const std::string& program, int status) {
  std::vector<std::string> words = SplitCommandText(program);
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole word is compared;
  // "/usr/bin/ostrel-ftp -v" compares "ostrel-ftp".
  if (words.empty() || words[0].substr(words[0].rfind('/') + 1) != kFtpAdapterName) return "";
  const char* reason = FtpExitReason(status);
  // A null reason becomes "".
  return reason ? reason : "";
}

}  // namespace ostrel
