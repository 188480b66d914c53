// Running a script with lftp, for the encrypted schemes: the store's trust
// settings from the environment, the script written for lftp, the host key
// check of every SFTP server, then lftp itself through the same feeding and
// reading as the plain clients (client_run.h).
#pragma once

#include <string>

#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/script_parse.h"

namespace ostrel_ftp {

// Runs script with lftp (at lftp) and returns the adapter's exit status
// (client_run.h): 2, with nothing sent, when the trust settings are unusable
// or a command cannot be written for lftp; 6 when an SFTP server's host key
// is unknown and not accepted at tty (the terminal, or "" for none). pause is
// what a "!pause" line becomes.
int RunWithLftp(const std::string& lftp, const ParsedScript& script, const Options& options,
                const std::string& pause, const std::string& tty);

}  // namespace ostrel_ftp
