#include "ftp-adapter/script_filter.h"

#include <cctype>
#include <sstream>

#include "ftp-adapter/address.h"
#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

// Clients accept any unambiguous start of a command name, and only "open"
// begins with "o"; the Windows client ignores letter case.
bool IsOpenWord(const std::string& word) {
  return !word.empty() && word.size() <= 4 && std::string("open").starts_with(Lower(word));
}

// "u" alone is ambiguous (umask, user); "us" is the shortest start of "user".
bool IsUserWord(const std::string& word) {
  return word.size() >= 2 && word.size() <= 4 && std::string("user").starts_with(Lower(word));
}

// How many arguments the clients' parser makes of text: blanks separate,
// a backslash takes the next character as it is, double quotes group.
int CountArguments(const std::string& text) {
  int count = 0;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!quoted && IsBlank(c)) {
      inWord = false;
      continue;
    }
    if (!inWord) ++count;
    inWord = true;
    if (c == '\\' && i + 1 < text.size()) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    }
  }
  return count;
}

// The plain clients know "host [port]" only: ftp://host:port is the same
// address written with its scheme.
std::string PlainOpen(const std::string& address) {
  std::string ignored;
  auto parsed = ParseAddress(address, ignored);
  if (address.find("://") == std::string::npos || !parsed || parsed->scheme != Scheme::Plain)
    return "open " + address;
  return "open " + parsed->host + (parsed->port ? " " + std::to_string(parsed->port) : "");
}

}  // namespace

bool IsPauseLine(const std::string& line) {
  std::string packed;
  for (char c : line)
    if (!IsBlank(c)) packed += c;
  return Lower(packed) == "!pause";
}

std::string ClientArgument(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (IsBlank(c) || c == '"' || c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out;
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

std::vector<std::string> ScriptLines(const std::string& script) {
  std::vector<std::string> lines;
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
  return lines;
}

std::vector<ScriptLine> FilterScript(const std::string& script, const FilterOptions& options) {
  const std::vector<std::string> lines = ScriptLines(script);

  enum class Expect { Command, Host, User, Password };
  Expect expect = Expect::Command;
  const bool autoLogin = !options.noAutoLogin;
  std::string userArgument;  // as the client reads it, waiting for its password
  std::vector<ScriptLine> out;
  auto emit = [&out](const std::string& text, LineRole role = LineRole::Command) {
    out.push_back({text, role});
  };
  auto login = [&](const std::string& password) {
    if (password.empty()) {
      emit("user " + userArgument);
      emit("", LineRole::Login);
    } else {
      emit("user " + userArgument + " " + ClientArgument(password), LineRole::Login);
    }
  };

  if (!options.host.empty()) {
    emit(PlainOpen(options.host), LineRole::Open);
    if (autoLogin) expect = Expect::User;
  }
  for (const std::string& line : lines) {
    switch (expect) {
      case Expect::Host:
        emit(PlainOpen(line), LineRole::Open);
        expect = autoLogin ? Expect::User : Expect::Command;
        continue;
      case Expect::User:
        userArgument = ClientArgument(line);
        expect = Expect::Password;
        continue;
      case Expect::Password:
        login(line);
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
    std::getline(words >> std::ws, rest);
    if (IsOpenWord(word)) {
      if (rest.empty()) {
        expect = Expect::Host;
        continue;
      }
      emit(PlainOpen(rest), LineRole::Open);
      if (autoLogin) expect = Expect::User;
      continue;
    }
    if (IsUserWord(word)) {
      int arguments = CountArguments(rest);
      if (arguments == 1) {
        userArgument = rest;
        expect = Expect::Password;
        continue;
      }
      if (arguments >= 2) {
        emit(line, LineRole::Login);
        continue;
      }
    }
    emit(line);
  }
  // A script that ends where the Windows client would still ask for the
  // password: the client gets the same unanswered login, and nothing follows
  // it that could be taken for the answer.
  if (expect == Expect::Password) emit("user " + userArgument);
  return out;
}

}  // namespace ostrel_ftp
