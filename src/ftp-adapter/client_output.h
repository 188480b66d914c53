// What a line of a plain FTP client's output tells: the client exits 0
// whatever happened, so the adapter learns from the text whether the
// connection, the login and each command worked. The clients run with their
// replies shown (-v), so every server reply carries its three-digit code; the
// adapter marks the end of each command's output, so it knows which command
// a line belongs to, and the verb table (verbs.h) says how to read it.
#pragma once

#include <string>

#include "ftp-adapter/verbs.h"

namespace ostrel_ftp {

struct LineFacts {
  bool connected = false;      // "Connected to HOST.": an "open" reached the server
  bool loggedIn = false;       // reply 230 or 232
  bool failure = false;        // the command failed (FailureTable())
  bool reply = false;          // a line of a server reply
  bool positiveReply = false;  // a reply line from 100 to 399
};

// Reads the client's output a line at a time; it keeps track of multi-line
// replies ("230-Welcome" ... "230 Logged in"), whose code counts once, on the
// last line.
class OutputReader {
 public:
  // What follows is the output of a command of verb (nullptr: none of the
  // script's, which counts as a transfer).
  void Start(const Verb* verb);

  // The facts of line (without its line end), read from the client's
  // standard error when error is set, else from its standard output.
  LineFacts Read(const std::string& line, bool error = false);

 private:
  int openReply_ = 0;  // code of the multi-line reply being read, or 0
  const Verb* verb_ = nullptr;
  // The last command the client said it sent ("---> SIZE x", with -d), whose
  // reply comes next.
  std::string sent_;
};

// The code of a reply line "NNN text" or "NNN-text", else 0; separator gets
// the character after the code.
int ReplyCode(const std::string& line, char& separator);

// line without a leading prompt of the client ("Password:", "Account:",
// "Name (host:user):") and the blank after it; prompted is set when there was
// one. The clients print a prompt without a line end, so it begins the line
// of whatever the client prints next.
std::string WithoutPrompt(const std::string& line, bool& prompted);

}  // namespace ostrel_ftp
