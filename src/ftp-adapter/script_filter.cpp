#include "ftp-adapter/script_filter.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace ostrel_ftp {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Clients accept any unambiguous start of a command name, and only "open"
// begins with "o"; the Windows client ignores letter case.
bool IsOpenWord(const std::string& word) {
  return !word.empty() && word.size() <= 4 && std::string("open").starts_with(Lower(word));
}

// A user name as one argument of the client's command parser.
std::string UserArgument(const std::string& name) {
  if (!name.empty() && name.find_first_of(" \t") == std::string::npos) return name;
  return "\"" + name + "\"";
}

}  // namespace

bool IsPauseLine(const std::string& line) {
  std::string packed;
  for (char c : line)
    if (!IsBlank(c)) packed += c;
  return Lower(packed) == "!pause";
}

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string FilterScript(const std::string& script, const FilterOptions& options) {
  std::vector<std::string> lines;
  {
    std::string current;
    for (char c : script) {
      if (c == '\r') continue;
      if (c == '\n') {
        lines.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    if (!current.empty()) lines.push_back(current);
  }

  enum class Expect { Command, Host, User, Password };
  Expect expect = Expect::Command;
  const bool autoLogin = !options.noAutoLogin;
  std::string out;
  auto emit = [&out](const std::string& line) { out += line + "\n"; };

  if (!options.host.empty()) {
    emit("open " + options.host);
    if (autoLogin) expect = Expect::User;
  }
  for (const std::string& line : lines) {
    switch (expect) {
      case Expect::Host:
        emit("open " + line);
        expect = autoLogin ? Expect::User : Expect::Command;
        continue;
      case Expect::User:
        emit("user " + UserArgument(line));
        expect = Expect::Password;
        continue;
      case Expect::Password:
        emit(line);
        expect = Expect::Command;
        continue;
      case Expect::Command:
        break;
    }
    if (IsPauseLine(line)) {
      if (!options.pauseCommand.empty()) emit(options.pauseCommand);
      continue;
    }
    std::istringstream words(line);
    std::string word, rest;
    words >> word;
    if (IsOpenWord(word)) {
      std::getline(words >> std::ws, rest);
      if (rest.empty()) {
        expect = Expect::Host;
        continue;
      }
      emit("open " + rest);
      if (autoLogin) expect = Expect::User;
      continue;
    }
    emit(line);
  }
  return out;
}

}  // namespace ostrel_ftp
