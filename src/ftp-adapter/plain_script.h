// The script for the plain clients (tnftp, inetutils-ftp), written from the
// parsed commands (script_parse.h). They read it on standard input with
// auto-login off (-n) and without prompts (-i), and show the server's replies
// (-v).
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/script_parse.h"
#include "ftp-adapter/steps.h"

namespace ostrel_ftp {

struct PlainOptions {
  // What a "!pause" line becomes (a local command with its "!"), or empty to
  // drop it (nobody there to press Enter).
  std::string pauseCommand;
  // Where a listing meant for the screen goes (Step::listing), or empty to
  // leave it on the screen.
  std::string listingFile;
};

// One step per command, in the plain clients' words (verbs.h, "plain"):
// - a login is one "user NAME PASSWORD" command, so that the password is
//   never read as a command of its own; an empty password is the answer
//   (an empty line) to the client's prompt, as the clients drop an empty
//   argument;
// - "open" gets "host [port]";
// - every argument is escaped for the clients' parser; a local file "-" is
//   "./-", not standard input or output; "lcd" alone is "lpwd";
// - a local command's standard input is /dev/null, so that it cannot read
//   the script (the client runs it with /bin/sh: SHELL is set to it);
// - "prompt" and "verbose" send nothing: the clients run with -i, and the
//   adapter hides replies itself.
std::vector<Step> WritePlain(const ParsedScript& script, const PlainOptions& options);

// text as one argument of the clients' command parser: blanks, quotes and
// backslashes are escaped with a backslash (the clients read no escapes
// inside double quotes).
std::string ClientArgument(const std::string& text);

// A local command with its standard input cut off from the script.
std::string LocalCommand(const std::string& text);

}  // namespace ostrel_ftp
