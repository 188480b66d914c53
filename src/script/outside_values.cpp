#include "script/outside_values.h"

#include <vector>

#include "store/ini_file.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The names the line refers to ("<Name>" and "< Name >"), and those that
// the stored values of these refer to in turn.
std::vector<std::string> ReferencedNames(const std::string& written, const TIniFile& store) {
  std::vector<std::string> names;
  std::vector<std::string> texts{written};
  for (size_t t = 0; t < texts.size() && t < 16; ++t) {
    const std::string text = texts[t];
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
      const size_t close = text.find('>', open + 1);
      if (close == std::string::npos) break;
      std::string name = Trim(text.substr(open + 1, close - open - 1));
      if (name.empty()) continue;
      bool known = false;
      for (const std::string& n : names) known = known || SameText(n, name);
      if (known) continue;
      names.push_back(name);
      texts.push_back(store.ReadString("Alias", name, ""));
    }
  }
  return names;
}

bool IsBuiltIn(const std::string& name) {
  for (const char* b : {"PASSWORD", "ADDR", "USERID", "SCRIPTFILE"})
    if (SameText(name, b)) return true;
  return StartsWithText(name, "DATE,");
}

// The value of name when it came from outside the store: a start-up value,
// or the run's answer to a prompt (a prompt alias, a stored prompt, or an
// alias the store does not hold). Empty otherwise.
std::string OutsideValue(const std::string& name, const AliasEngine& aliases,
                         const TIniFile& store) {
  const std::string startup = aliases.LookupStartupAlias(name);
  if (!startup.empty() && startup[0] != ':') return startup;
  if (startup.starts_with("::")) return startup.substr(1);
  const std::string run = aliases.LookupRunAlias(name);
  if (run.empty()) return "";
  const std::string stored = store.ReadString("Alias", name, "");
  if (!startup.empty() || name[0] == ':' || stored.empty() || stored[0] == ':') return run;
  return "";
}

// Where each argument's first character lies in line, as the clients read
// it: blanks separate, a backslash takes the next character, double quotes
// group. The command word is argument 0.
std::vector<size_t> ArgumentStarts(const std::string& line) {
  std::vector<size_t> starts;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    size_t first = std::string::npos;
    while (i < n && !IsBlank(line[i])) {
      if (line[i] == '\\' && i + 1 < n) {
        if (first == std::string::npos) first = i + 1;
        i += 2;
      } else if (line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) close = n;
        if (first == std::string::npos && close > i + 1) first = i + 1;
        i = close + 1;
      } else {
        if (first == std::string::npos) first = i;
        ++i;
      }
    }
    starts.push_back(first);
  }
  return starts;
}

// Whether an occurrence of value in line covers position at.
bool Covers(const std::string& line, const std::string& value, size_t at) {
  for (size_t o = line.find(value); o != std::string::npos && o <= at; o = line.find(value, o + 1))
    if (at < o + value.size()) return true;
  return false;
}

}  // namespace

std::string CommandFromOutside(const std::string& written, const std::string& substituted,
                               const AliasEngine& aliases, const TIniFile& store) {
  if (written.find('<') == std::string::npos) return "";
  const size_t writtenStart = written.find_first_not_of(" \t");
  const bool localCommand = writtenStart != std::string::npos && written[writtenStart] == '!';
  const size_t lineStart = substituted.find_first_not_of(" \t");
  const std::vector<size_t> args = ArgumentStarts(substituted);
  for (const std::string& name : ReferencedNames(written, store)) {
    if (IsBuiltIn(name)) continue;
    const std::string value = OutsideValue(name, aliases, store);
    if (value.find_first_of("|!") == std::string::npos) continue;
    if (!localCommand && lineStart != std::string::npos && substituted[lineStart] == '!' &&
        Covers(substituted, value, lineStart))
      return name;
    if (localCommand) continue;  // the user's own shell line
    for (size_t a = 1; a < args.size(); ++a)
      if (args[a] != std::string::npos && substituted[args[a]] == '|' &&
          Covers(substituted, value, args[a]))
        return name;
  }
  return "";
}

bool AcceptOutsideValues(const ScriptContext& context, const AliasEngine& aliases,
                         const std::string& written, const std::string& substituted) {
  const std::string name = CommandFromOutside(written, substituted, aliases, context.Store());
  if (name.empty()) return true;
  context.messages.Show(
      "The value of alias <" + name + "> in line \"" + written +
          "\" would run a command: it comes from a start-up parameter or an answer, and puts "
          "\"|\" before a file name or \"!\" at the start of the line, which the FTP client "
          "would run.\rThe job did not run. Give the alias a value without them, or write the "
          "command into the job itself.",
      MsgKind::Error, mbOK, 0, "Run validation", context.state.logFile);
  context.state.runStatus = context.Unattended() ? rsEndProgram : rsKeepWindow;
  return false;
}

}  // namespace ostrel
