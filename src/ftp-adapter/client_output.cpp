#include "ftp-adapter/client_output.h"

#include <cctype>

namespace ostrel_ftp {
namespace {

// The code of a reply line "NNN text" or "NNN-text", else 0.
int ReplyCode(const std::string& line, char& separator) {
  if (line.size() < 4 || (line[3] != ' ' && line[3] != '-')) return 0;
  for (int i = 0; i < 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
  if (line[0] < '1' || line[0] > '5') return 0;
  separator = line[3];
  return std::stoi(line.substr(0, 3));
}

// Replies the clients get when they try optional commands (EPSV, EPRT, LPRT,
// FEAT, OPTS ...) that a server does not know, and then carry on without.
bool IsUnknownCommand(int code) { return code == 500 || code == 501 || code == 502 || code == 504; }

enum class Where { Start, Anywhere };

struct Pattern {
  const char* text;
  Where where;
};

// Lines the clients print themselves when a command failed.
const Pattern kFailureLines[] = {
    {"Not connected.", Where::Start},  // a command with no connection to run on
    {"Login failed.", Where::Start},
    {"Can't open `", Where::Anywhere},  // tnftp: a local file to put cannot be read
};

bool Matches(const std::string& line, const Pattern& p) {
  return p.where == Where::Start ? line.starts_with(p.text)
                                 : line.find(p.text) != std::string::npos;
}

// "local: FILE: No such file or directory" (inetutils-ftp, tnftp); tnftp's
// own "local: FILE remote: FILE" before a transfer is no failure.
bool IsLocalFileError(const std::string& line) {
  size_t at = line.find("local: ");
  return at != std::string::npos && line.find(" remote: ", at) == std::string::npos;
}

const char* const kPrompts[] = {"Password:", "Account:"};

}  // namespace

LineFacts OutputReader::Read(const std::string& line) {
  LineFacts facts;
  char separator = 0;
  int code = ReplyCode(line, separator);
  if (openReply_ != 0) {
    facts.reply = true;
    facts.positiveReply = openReply_ < 400;
    if (code != openReply_ || separator != ' ') return facts;
    openReply_ = 0;
  } else if (code != 0) {
    facts.reply = true;
    facts.positiveReply = code < 400;
    if (separator == '-') {
      openReply_ = code;
      return facts;
    }
  }
  if (code != 0) {
    facts.loggedIn = code == 230 || code == 232;
    facts.failure = code >= 400 && !IsUnknownCommand(code);
    return facts;
  }
  if (facts.reply) return facts;
  facts.connected = line.starts_with("Connected to ");
  for (const Pattern& p : kFailureLines)
    if (Matches(line, p)) facts.failure = true;
  if (IsLocalFileError(line)) facts.failure = true;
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

const char* FailureTable() {
  return "  - an \"open\" after which the client does not say \"Connected to\" (a refused\n"
         "    connection, an unknown host);\n"
         "  - a login that does not end in reply 230 or 232 (\"530 Login incorrect\",\n"
         "    \"Login failed.\");\n"
         "  - a server reply from 400 to 599 (a failed get, put, cd, delete ...), except\n"
         "    500, 501, 502 and 504, which the clients get when they try optional\n"
         "    commands the server does not know;\n"
         "  - \"Not connected.\" (a command with no connection to run on);\n"
         "  - a local file that cannot be read or written (\"local: FILE: ...\",\n"
         "    \"Can't open `FILE'\").\n";
}

}  // namespace ostrel_ftp
