// Running a script with lftp, for the encrypted schemes: the store's trust
// settings from the environment, the translation, the host key check of every
// SFTP server, then lftp itself through the same feeding and reading as the
// plain clients (client_run.h).
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/script_filter.h"

namespace ostrel_ftp {

// Whether lines (FilterScript's) open an address with an encrypted scheme,
// which only lftp can reach.
bool NeedsLftp(const std::vector<ScriptLine>& lines);

// Whether client (OSTREL_FTP_CLIENT) names lftp, which then runs every script.
bool IsLftp(const std::string& client);

// Runs script with lftp and returns the adapter's exit status (client_run.h):
// 127 when lftp is not installed; 2, with nothing sent, when the trust
// settings are unusable or a line cannot be translated; 6 when an SFTP
// server's host key is unknown and not accepted at tty (the terminal, or ""
// for none). pause is what a "!pause" line becomes.
int RunWithLftp(const std::string& script, const Options& options, const std::string& pause,
                const std::string& tty);

}  // namespace ostrel_ftp
