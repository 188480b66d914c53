// What a line of the FTP client's output tells: the client exits 0 whatever
// happened, so the adapter learns from the text whether the connection, the
// login and the transfers worked. The clients run with their replies shown
// (-v), so every server reply carries its three-digit code.
#pragma once

#include <string>

namespace ostrel_ftp {

struct LineFacts {
  bool connected = false;      // "Connected to HOST.": an "open" reached the server
  bool loggedIn = false;       // reply 230 or 232
  bool failure = false;        // a line of the failure table (FailureTable())
  bool reply = false;          // a line of a server reply
  bool positiveReply = false;  // a reply line from 100 to 399
};

// Reads one stream of the client's output a line at a time; it keeps track of
// multi-line replies ("230-Welcome" ... "230 Logged in"), whose code counts
// once, on the last line.
class OutputReader {
 public:
  // The facts of line (without its line end).
  LineFacts Read(const std::string& line);

 private:
  int openReply_ = 0;  // code of the multi-line reply being read, or 0
};

// line without a leading prompt of the client ("Password:", "Account:",
// "Name (host:user):") and the blank after it; prompted is set when there was
// one. The clients print a prompt without a line end, so it begins the line
// of whatever the client prints next.
std::string WithoutPrompt(const std::string& line, bool& prompted);

// The failure table in words, for --help and the help page.
const char* FailureTable();

}  // namespace ostrel_ftp
