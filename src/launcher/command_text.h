// How a run command is taken apart: the program and its parameters, a leading
// shell call in front of the real program, and the argument list that is
// handed to the new process. No shell is involved in starting a program, so
// these rules alone decide what runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The parameter part of a command line: from the blank that ends the program
// name to the end, beginning with that blank; empty when there is none. The
// program name ends at its closing double quote when it is quoted, else at its
// first blank. Callers put program and tail back together with a blank between
// them, so a split anywhere but at a blank would change the command.
std::string CommandTail(std::string_view commandLine);

// The command line without a leading command-interpreter call:
// "COMMAND.COM /C x" (anywhere, any letter case, with its switches),
// "sh -c x" and "bash -c x" with their options (any path of sh or bash; a
// command text quoted as a whole loses its quotes). Otherwise the line with
// its leading blanks removed.
std::string StripCommandInterpreter(std::string_view commandLine);

// Splits a command text into arguments the way Windows programs split their
// command line: blanks and tabs separate, double quotes group (and are
// removed), 2n backslashes before a quote give n backslashes and a quote
// toggle, 2n+1 give n backslashes and a literal quote, "" inside quotes gives a
// literal quote, other backslashes stay. The first argument, the program,
// ends at its closing quote or its first blank, with no escapes.
std::vector<std::string> SplitCommandText(std::string_view text);

}  // namespace ostrel
