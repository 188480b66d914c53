// Values that reach a script line from outside the store must never become a
// command for the FTP client. A start-up value ("/<A>=...") or an answer to a
// prompt that puts "|" before a file name makes the plain clients (tnftp,
// inetutils-ftp) pipe through a shell command, and one that begins the line
// with "!" runs a local command: such a value is refused, naming its alias.
// A "|" or "!" the user wrote into the job, or into a stored alias value,
// stays theirs.
#pragma once

#include <string>

#include "script/alias_engine.h"
#include "script/script_context.h"

namespace ostrel {

// The alias whose value, from outside the store, puts a command into the
// finished line substituted (written as stored: written): a "!" that begins
// the line, or a "|" that begins an argument of a line that is no local
// command. Empty when there is none. Built-in aliases (<PASSWORD> ...) are
// not looked at: a password is never read as a command.
std::string CommandFromOutside(const std::string& written, const std::string& substituted,
                               const AliasEngine& aliases, const TIniFile& store);

// Checks a line as above; when it holds such a value, tells the user (or the
// log), sets the run status and returns false: the line must not be written.
bool AcceptOutsideValues(const ScriptContext& context, const AliasEngine& aliases,
                         const std::string& written, const std::string& substituted);

}  // namespace ostrel
