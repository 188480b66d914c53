// `ostrel --set-password=FTPID`: the FTP ID's password, read from standard
// input (never from the command line, where every user of the machine can
// read it in the process list), goes to the desktop keyring, and the store
// keeps only the mark that it is there. The store is chosen as for /R.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/password_keyring.h"
#include "platform/paths.h"

namespace ostrel {

// Takes --set-password=FTPID out of args: the FTP ID, or nullopt when args
// do not ask for it; error set (a line for stderr) when they ask wrongly.
std::optional<std::string> TakeSetPasswordOption(std::vector<std::string>& args,
                                                 std::string& error);

// Keeps the password on the first line of in for ftpId; returns the exit
// status: 0 kept, 2 for a request that cannot be met (no such FTP ID, no
// password, a Read Only store), 1 when the keyring or the store fails.
int SetPassword(const std::string& ftpId, const std::vector<std::string>& args,
                const ProgramPaths& paths, std::istream& in, bool prompt, std::ostream& out,
                std::ostream& err, PasswordKeyring& keyring);

}  // namespace ostrel
