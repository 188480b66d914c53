// Running a script with lftp, for the encrypted schemes: the trust settings
// from the environment, the script written for lftp, the check of every
// server's certificate or host key, then lftp itself through the same feeding and
// reading as the plain clients (client_run.h).
#pragma once

#include <string>

#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/script_parse.h"

namespace ostrel_ftp {

// Runs script with lftp (at lftp) and returns the adapter's exit status
// (client_run.h): 2, with nothing sent, when the trust settings are unusable
// or a command cannot be written for lftp; 5 when a server's certificate is
// not trusted, 6 when an SFTP server's host key is unknown or changed (both
// with nothing sent, the facts reported); 1 when a server cannot be reached
// for that check. pause is what a "!pause" line becomes.
int RunWithLftp(const std::string& lftp, const ParsedScript& script, const Options& options,
                const std::string& pause);

}  // namespace ostrel_ftp
