// What the adapter feeds a client: the script, written for that client,
// command by command (client_run.h decides which commands wait for the
// outcome of those before them).
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/size_check.h"
#include "ftp-adapter/verbs.h"

namespace ostrel_ftp {

enum class StepRole {
  Setting,    // the adapter's own lines before the script (lftp's settings): sent
              // at once, nothing to wait for
  Command,    // a command of the script
  Open,       // an "open": the run stops when it did not connect
  Login,      // a login: the run stops when it was refused
  SizeCheck,  // the adapter's own question for the size of a file just moved
  Finish,     // an upload under a temporary name: the rename to the real name
              // (moved: {temporary, real}), or the removal of the temporary
              // file when the upload or its size check failed
};

struct Step {
  std::string text;  // the lines for the client, each ending in "\n"; may be empty
  StepRole role = StepRole::Command;
  const Verb* verb = nullptr;  // what runs, for reading its output
  size_t line = 0;             // the script's line, for messages
  // A file the client writes a listing to, instead of the screen: the
  // adapter shows it once the command's outcome is read, so that no listed
  // name is taken for a reply.
  std::string listing;
  bool toggleVerbose = false;  // "verbose": the adapter's -v switches
  // lftp prints the server's reply to this command as it comes (quote, site):
  // the adapter reads its code.
  bool rawReply = false;
  // put, get, mput, mget: files move, and in ASCII mode when ascii is set.
  bool transfer = false;
  bool ascii = false;
  // The files the script names (put, get); mput and mget name theirs in
  // the client's output, lftp in its transfer log. SizeCheck: the one file.
  std::vector<MovedFile> moved;
  // put and mput, for an upload under a temporary name: put's {LOCAL,
  // REMOTE}, mput's patterns (in local; remote empty).
  std::vector<MovedFile> uploads;
  bool uploadPatterns = false;
  bool finishRemoves = false;  // Finish: it removes the temporary file
};

}  // namespace ostrel_ftp
