#include "ftp-adapter/client_output.h"

#include <cctype>

namespace ostrel_ftp {
namespace {

// Replies the clients get when they try optional commands (EPSV, EPRT, LPRT,
// FEAT, OPTS ...) that a server does not know, and then carry on without.
bool IsUnknownCommand(int code) { return code == 500 || code == 501 || code == 502 || code == 504; }

// Commands the clients send on their own around a transfer or after a login,
// and carry on without when refused; with -d they say so ("---> SIZE x").
bool IsClientsOwn(const std::string& command) {
  for (const char* own : {"SIZE", "MDTM", "EPSV", "EPRT", "LPSV", "LPRT", "FEAT", "OPTS", "SYST"})
    if (command == own) return true;
  return false;
}

// Lines the clients print themselves when a command failed.
bool IsClientFailure(const std::string& line) {
  for (const char* start : {"Not connected.", "Login failed.", "?Invalid command",
                            "?Ambiguous command", "usage: "})
    if (line.starts_with(start)) return true;
  // tnftp: "local: FILE: No such file or directory" (inetutils-ftp prints it
  // on standard error); its own "local: FILE remote: FILE" before a transfer
  // is no failure.
  size_t at = line.find("local: ");
  if (at == 0 && line.find(" remote: ", at) == std::string::npos) return true;
  return line.ends_with(": not a plain file.") || line.find("Can't open `") != std::string::npos;
}

// What an mget or mdelete prints when all goes well, besides replies: the
// names of each transfer, its size and speed, hash marks, and with -d the
// clients' notes. Anything else is the text of a refused listing of the names
// ("No such file or directory."), which the clients print without its code.
bool IsTransferNote(const std::string& line) {
  if (line.empty() || line.find_first_not_of('#') == std::string::npos) return true;
  if (line.starts_with("local: ") && line.find(" remote: ") != std::string::npos) return true;
  for (const char* note : {"remotemodtime: ", "features[", "setupsockbufsize: ", "---> "})
    if (line.starts_with(note)) return true;
  size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  return digits > 0 && (line.compare(digits, 16, " bytes received ") == 0 ||
                        line.compare(digits, 12, " bytes sent ") == 0);
}

const char* const kPrompts[] = {"Password:", "Account:"};

}  // namespace

int ReplyCode(const std::string& line, char& separator) {
  if (line.size() < 4 || (line[3] != ' ' && line[3] != '-')) return 0;
  for (int i = 0; i < 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
  if (line[0] < '1' || line[0] > '5') return 0;
  separator = line[3];
  return std::stoi(line.substr(0, 3));
}

void OutputReader::Start(const Verb* verb) {
  verb_ = verb;
  sent_.clear();
}

LineFacts OutputReader::Read(const std::string& line, bool error) {
  LineFacts facts;
  const Reading reading = verb_ ? verb_->reading : Reading::Transfer;
  if (error) {
    // The clients' own messages about local files, folders and connections;
    // what a local command prints is its own business. tnftp warns that -d
    // cannot turn on socket debugging for a user who is not root, and goes on.
    facts.failure = reading != Reading::Shell &&
                    line.find("setsockopt SO_DEBUG (ignored)") == std::string::npos;
    return facts;
  }
  char separator = 0;
  int code = ReplyCode(line, separator);
  if (openReply_ != 0) {
    facts.reply = true;
    facts.positiveReply = openReply_ < 400;
    if (code != openReply_ || separator != ' ') return facts;
    openReply_ = 0;
  } else if (code != 0 && reading != Reading::Shell) {
    facts.reply = true;
    facts.positiveReply = code < 400;
    if (separator == '-') {
      openReply_ = code;
      return facts;
    }
  }
  if (facts.reply) {
    facts.loggedIn = code == 230 || code == 232;
    const bool ownCommand = IsClientsOwn(sent_);
    sent_.clear();
    if (code < 400 || reading == Reading::Local || ownCommand) return facts;
    facts.failure = reading == Reading::Command || !IsUnknownCommand(code);
    return facts;
  }
  if (reading == Reading::Shell) return facts;
  if (line.starts_with("---> ")) {
    sent_ = line.substr(5, line.find(' ', 5) - 5);
    return facts;
  }
  facts.connected = line.starts_with("Connected to ");
  facts.failure = IsClientFailure(line) ||
                  (verb_ && (verb_->flags & kRemoteGlob) && !IsTransferNote(line));
  return facts;
}

std::string WithoutPrompt(const std::string& line, bool& prompted) {
  prompted = false;
  size_t end = 0;
  for (const char* prompt : kPrompts) {
    std::string p = prompt;
    if (line.starts_with(p)) end = p.size();
  }
  // "Name (host:user): ", asked when the client logs in on its own.
  if (line.starts_with("Name (")) {
    size_t close = line.find("):");
    if (close != std::string::npos) end = close + 2;
  }
  if (end == 0) return line;
  prompted = true;
  if (end < line.size() && line[end] == ' ') ++end;
  return line.substr(end);
}

}  // namespace ostrel_ftp
