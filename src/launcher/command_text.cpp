#include "launcher/command_text.h"

#include "util/strbox.h"

namespace ostrel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

size_t WordEnd(std::string_view s, size_t i) {
  while (i < s.size() && !IsBlank(s[i])) ++i;
  return i;
}

// "COMMAND.COM /C x": the text after the interpreter, its blanks and switches.
std::string AfterCommandCom(std::string_view line, size_t found) {
  size_t i = SkipBlanks(line, found + std::string_view("COMMAND.COM").size());
  while (i < line.size() && line[i] == '/') {
    ++i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '/') ++i;
    i = SkipBlanks(line, i);
  }
  return std::string(line.substr(i));
}

// "sh -c x" or "bash -ec x": the command text x, or nothing when the line is no
// such call (a script run by the shell names the script, not a command).
bool AfterShell(std::string_view line, std::string& command) {
  size_t end = WordEnd(line, 0);
  std::string_view program = line.substr(0, end);
  size_t slash = program.rfind('/');
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  if (program != "sh" && program != "bash") return false;

  bool takesCommand = false;
  size_t i = SkipBlanks(line, end);
  while (i < line.size() && (line[i] == '-' || line[i] == '+')) {
    size_t wordEnd = WordEnd(line, i);
    std::string_view word = line.substr(i, wordEnd - i);
    i = SkipBlanks(line, wordEnd);
    if (word == "--" || word == "-") break;
    if (word.starts_with("--")) continue;  // long options take no argument here
    if (word[0] == '-' && word.find('c') != std::string_view::npos) takesCommand = true;
    // -o and -O name an option in the next word.
    if (word.back() == 'o' || word.back() == 'O') i = SkipBlanks(line, WordEnd(line, i));
  }
  if (!takesCommand) return false;
  std::string_view rest = line.substr(i);
  if (rest.size() >= 2 && (rest[0] == '"' || rest[0] == '\'')) {
    // The command is one argument of the shell; its quotes are not part of it.
    size_t close = rest.find(rest[0], 1);
    if (close != std::string_view::npos) rest = rest.substr(1, close - 1);
  }
  command = std::string(rest);
  return true;
}

}  // namespace

std::string CommandTail(std::string_view commandLine) {
  std::string t = Trim(commandLine);
  size_t nameEnd = 0;
  if (!t.empty() && t[0] == '"') {
    size_t close = t.find('"', 1);
    if (close == std::string::npos) return "";
    nameEnd = close + 1;
  }
  size_t blank = t.find_first_of(" \t", nameEnd);
  if (blank == std::string::npos) return "";
  return t.substr(blank);
}

std::string StripCommandInterpreter(std::string_view commandLine) {
  std::string line = TrimLeft(commandLine);
  size_t found = UpperCase(line).find("COMMAND.COM");
  if (found != std::string::npos) return AfterCommandCom(line, found);
  std::string command;
  if (AfterShell(line, command)) return command;
  return line;
}

std::vector<std::string> SplitCommandText(std::string_view text) {
  std::vector<std::string> args;
  size_t i = SkipBlanks(text, 0);
  if (i >= text.size()) return args;

  // The program: no escapes, so a directory ending in a backslash stays intact.
  std::string program;
  if (text[i] == '"') {
    size_t close = text.find('"', i + 1);
    if (close == std::string_view::npos) close = text.size();
    program = std::string(text.substr(i + 1, close - i - 1));
    i = close < text.size() ? close + 1 : close;
  } else {
    size_t end = WordEnd(text, i);
    program = std::string(text.substr(i, end - i));
    i = end;
  }
  args.push_back(program);

  for (;;) {
    i = SkipBlanks(text, i);
    if (i >= text.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
      char c = text[i];
      if (c == '\\') {
        size_t n = 0;
        while (i < text.size() && text[i] == '\\') ++n, ++i;
        if (i < text.size() && text[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (c == '"') {
        if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace ostrel
