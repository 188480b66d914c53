// The one table of the commands a script may hold: their names (and so the
// abbreviations accepted), their arguments, what the plain clients (tnftp,
// inetutils-ftp) and lftp are given for each, how the adapter reads the
// client's output while one runs, and the help line. The script is read once
// through it (script_parse.h); both writers (plain_script.h, lftp_script.h)
// and "ostrel-ftp --help" take everything from it.
#pragma once

#include <string>
#include <vector>

namespace ostrel_ftp {

// How the adapter reads what a plain client prints while the command runs.
enum class Reading {
  Shell,     // a local command ("!"): nothing it prints is the client's
  Local,     // the client's own work (lcd, switches): its error messages count
  Command,   // one command to the server: every reply from 400 to 599 counts
  Transfer,  // data moves; 500, 501, 502 and 504 answer commands the client
             // tries on its own (EPSV, EPRT, FEAT ...) and do not count
};

// What lftp is given for a command.
enum class LftpForm {
  None,     // cannot be run with lftp: the script is refused
  Dropped,  // nothing to do for lftp
  Plain,    // lftp's command (Verb::lftp), "--", then the arguments
  NoDashes, // lftp's command and the arguments, each made "./NAME" when it
            // would begin with "-" (lftp takes no "--" there)
  Raw,      // lftp's command and the arguments; the server's reply is
            // printed as it comes (quote, site)
  Get,
  Put,
  Multi,    // mget, mput: with -a after "ascii"
  Names,    // ls: cls -1
  Long,     // dir: ls
  Lcd,
  Mode,     // ascii, binary, image, type
  Verbose,
};

// Flags of a verb.
enum : unsigned {
  kChangesFolder = 1,  // lcd, cd: a failure stops the run, since what follows
                       // would act in the wrong folder
  kRemoteGlob = 2,     // mget, mdelete: the client lists the names first, and
                       // prints a refused listing's reply without its code
  kListing = 4,        // ls, dir ...: the last argument may name a local file
                       // for the listing ("-" or none: the screen)
};

struct Verb {
  const char* name;  // as the script writes it; any unambiguous start will do
  int minArgs;
  int maxArgs;  // -1: any number
  // One letter per argument, the last repeating: R a remote file, L a local
  // file, T text.
  const char* args;
  const char* plain;  // the plain clients' command; "" sends nothing
  LftpForm lftpForm;
  const char* lftp;  // lftp's command for the forms that take one
  Reading reading;
  unsigned flags;
  const char* usage;     // the arguments, for help: "REMOTE [LOCAL]"
  const char* withLftp;  // what lftp runs, for help
};

// The whole table, in the order --help lists it.
const std::vector<Verb>& Verbs();

// The verb word names: the verb it is, or starts without ambiguity (letter
// case ignored); nullptr, with why set ("unknown command", "ambiguous
// command: ascii, append").
const Verb* FindVerb(const std::string& word, std::string& why);

// The shortest start of verb's name that FindVerb takes for it.
std::string ShortestName(const Verb& verb);

// The kind of argument n (from 0) of verb.
char ArgumentKind(const Verb& verb, size_t n);

// The verb of a local command ("!CMD") and of "!pause".
const Verb& ShellVerb();

// The command table in words, for --help.
std::string VerbTable();

// What counts as a failure, in words, for --help: from the same readings.
std::string FailureTable();

}  // namespace ostrel_ftp
