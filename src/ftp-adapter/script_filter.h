// Turns a script written for the Windows command-line FTP client into the
// lines that the Linux clients (tnftp, inetutils-ftp and the like) run the
// same way when they read them on standard input with auto-login turned off.
#pragma once

#include <string>
#include <vector>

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

// What a line does, so that the one who feeds the client knows where to wait
// for the outcome before sending more.
enum class LineRole { Command, Open, Login };

struct ScriptLine {
  std::string text;  // without the line end
  LineRole role = LineRole::Command;
};

// The script's lines, CR bytes dropped; a last line without a line end counts.
std::vector<std::string> ScriptLines(const std::string& script);

// The lines for the client:
// - CR bytes are dropped (a CR would become part of the command);
// - with auto-login, the two lines after an "open" that names a host (or the
//   three after a bare "open": host, user, password) are the answers the
//   Windows client reads; they become one "user NAME PASSWORD" command, so
//   that the password is never read as a command of its own (a password
//   "!rm ..." after a failed "open" would otherwise run). Linux clients would
//   also log in from ~/.netrc and run the answers as commands;
// - a "user NAME" line without a password takes the next line as its
//   password, as the Windows client does when it asks for one;
// - an empty password becomes "user NAME" followed by an empty line, the
//   answer to the client's password prompt (the clients drop an empty
//   argument);
// - "!pause" (blanks and letter case ignored) becomes pauseCommand;
// - an address written ftp://host[:port] is opened as "host port".
// Every other line passes unchanged, as a Command.
std::vector<ScriptLine> FilterScript(const std::string& script, const FilterOptions& options);

// Whether line is a "!pause" local command.
bool IsPauseLine(const std::string& line);

// text as one argument of the clients' command parser: blanks, quotes and
// backslashes are escaped with a backslash (the clients read no escapes
// inside double quotes).
std::string ClientArgument(const std::string& text);

// text quoted for a POSIX shell with single quotes.
std::string ShellQuote(const std::string& text);

}  // namespace ostrel_ftp
