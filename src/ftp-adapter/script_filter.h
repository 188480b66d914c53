// Turns a script written for the Windows command-line FTP client into one that
// the Linux clients (tnftp, inetutils-ftp and the like) run the same way when
// they read it on standard input with auto-login turned off.
#pragma once

#include <string>

namespace ostrel_ftp {

struct FilterOptions {
  // The script logs in itself with "user" (-n): no answers follow "open".
  bool noAutoLogin = false;
  // Host named on the command line: opened before the script's first line.
  std::string host;
  // What a "!pause" line becomes: a local command that waits for Enter, or
  // empty to drop the line (nobody there to press it).
  std::string pauseCommand;
};

// The script for the client:
// - CR bytes are dropped (a CR would become part of the command);
// - with auto-login, the two lines after an "open" that names a host (or the
//   three after a bare "open": host, user, password) are the answers the
//   Windows client reads; they become "user NAME" followed by the password
//   line, which the client reads at its password prompt. Linux clients would
//   otherwise log in from ~/.netrc and run the answers as commands;
// - "!pause" (blanks and letter case ignored) becomes pauseCommand.
// Every other line passes unchanged.
std::string FilterScript(const std::string& script, const FilterOptions& options);

// Whether line is a "!pause" local command.
bool IsPauseLine(const std::string& line);

// text quoted for a POSIX shell with single quotes.
std::string ShellQuote(const std::string& text);

}  // namespace ostrel_ftp
