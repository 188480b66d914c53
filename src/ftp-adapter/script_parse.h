// The one reading of a script written for the Windows command-line FTP
// client: its lines become a list of commands through the verb table
// (verbs.h), before anything is sent. Both writers (plain_script.h,
// lftp_script.h) take the list; neither reads the script's text again.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/address.h"
#include "ftp-adapter/verbs.h"

namespace ostrel_ftp {

enum class CommandKind {
  Open,   // address
  Login,  // user, password
  Verb,   // verb, args
  Shell,  // "!" and text: a local command
  Pause,  // "!pause"
};

struct Command {
  CommandKind kind = CommandKind::Verb;
  const Verb* verb = nullptr;  // also for Shell and Pause (ShellVerb()) and Open
  std::vector<std::string> args;
  std::string text;  // Shell: what follows the "!"
  Address address;   // Open
  std::string user;  // Login
  std::string password;
  size_t line = 0;  // the script's line, from 1; 0 for the host on the command line
};

struct ParseOptions {
  // The script logs in itself with "user" (-n): no answers follow "open".
  bool noAutoLogin = false;
  // Host named on the command line: opened before the script's first line.
  std::string host;
};

struct ParsedScript {
  std::vector<Command> commands;
  // Set when the script cannot run: "line N: why". The message never repeats
  // a line's arguments, which may hold a password.
  std::string error;
};

// The script's commands:
// - CR bytes are dropped; a last line without a line end counts; a line of
//   blanks is skipped;
// - with auto-login, the two lines after an "open" that names a host (or the
//   three after a bare "open": host, user, password) are the answers the
//   Windows client reads: one Login, whatever they hold; "user NAME" alone
//   takes the next line as its password; a script that ends before a
//   password it needs is refused;
// - an address must parse (address.h): a port from 1 to 65535, a known
//   scheme, no user or password in it;
// - a line beginning with "!" is a local command ("!pause" a pause, "!"
//   alone is refused);
// - any other line begins with a verb of the table or an unambiguous start
//   of one, with as many arguments as it takes, none of them empty.
ParsedScript ParseScript(const std::string& script, const ParseOptions& options);

// The script's lines, CR bytes dropped; a last line without a line end counts.
std::vector<std::string> ScriptLines(const std::string& script);

// The arguments of a line as the clients read them: blanks separate them,
// double quotes group (and take no escapes inside), a backslash outside them
// takes the next character as it is. "" is an empty argument.
std::vector<std::string> SplitArguments(const std::string& text);

// Whether line is a "!pause" local command (blanks and letter case ignored).
bool IsPauseLine(const std::string& line);

}  // namespace ostrel_ftp
