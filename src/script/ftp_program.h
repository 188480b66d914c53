// Which FTP program a run starts and whether it is there. Values in, a
// result out: the run request and the Setup dialog's Options page both ask,
// and each says in its own way what is wrong.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

constexpr const char* kFtpAdapterName = "ostrel-ftp";

// Where the FTP program is found when RunJob is not set: ostrel-ftp on the
// search list, then on $PATH; else the program's own name with ".bat", which
// the run's executable check then offers to reassign.
std::string DefaultFtpProgram(const std::vector<std::string>& searchList,
                              const std::string& programFile);

// The program a run uses: the start-up parameter's, else the one reassigned
// in Read Only mode, else the stored RunJob.
std::string ChosenFtpProgram(const std::string& parameter, const std::string& reassigned,
                             const std::string& runJob);

struct FtpProgramCheck {
  bool found = false;
  std::string command;  // the command trimmed, when found
  std::string fault;    // what is wrong, as the messages say it, when not
  bool operator==(const FtpProgramCheck&) const = default;
};

// What the store's [Options] tell ostrel-ftp, as "NAME=VALUE" settings for
// its environment: UseLftp=1 runs every script with lftp
// (OSTREL_FTP_CLIENT=lftp), TlsCaFile names a CA file trusted besides the
// system's (OSTREL_TLS_CA_FILE) and TlsFingerprint a server certificate's
// SHA-1 fingerprint (OSTREL_TLS_FINGERPRINT), VerifySize=0 turns off the size
// check after each transfer (OSTREL_VERIFY_SIZE=0), UploadTempName=1 has
// uploads go under a temporary name first (OSTREL_UPLOAD_TEMP_NAME=1),
// ConnectRetries and ConnectRetryDelay retry a failed connection
// (OSTREL_CONNECT_RETRIES, OSTREL_CONNECT_RETRY_DELAY); retries, when given
// (--retries for one run), stands for ConnectRetries. Empty when none is set.
std::vector<std::string> FtpProgramEnvironment(const TIniFile& store,
                                               std::optional<int> retries = std::nullopt);

// Why ostrel-ftp ended with status, in a few words; "" for a status without
// a reason of its own or a program that is not ostrel-ftp.
std::string FtpAdapterReason(const std::string& program, int status);

// Checks that command names a program that exists. A shell call in front
// ("sh -c prog") is skipped; anything after the program name counts as part
// of it, as the run would start it.
FtpProgramCheck CheckFtpProgram(const std::string& command);

}  // namespace ostrel
