/*
 * Reads a script once, line by line, into Command values. Parser keeps one state, expect_, which
 * says whether the next line is a command or an answer the Windows client would read after "open"
 * (host, user name, password). Line consumes each line under that state, and Open and Login move
 * it on. The first Fail stops the walk, and ParseScript then empties the list, so a caller gets
 * either every command or only an error.
 */
#include "ftp-adapter/script_parse.h"

#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

class Parser {
 public:
  Parser(const ParseOptions& o, ParsedScript& out) : o_(o), out_(out) {}

  void Run(const std::vector<std::string>& lines) {
    if (!o_.host.empty() && !Open(o_.host)) return;
    for (size_t i = 0; i < lines.size() && out_.error.empty(); ++i) {
      number_ = i + 1;
      Line(lines[i]);
    }
    if (!out_.error.empty()) return;
    if (expect_ == Expect::Password)
      Fail("the script ends before the password of the user on line " +
           std::to_string(userLine_));
    else if (expect_ == Expect::Host)
      Fail("the script ends before the host that \"open\" asks for");
  }

 private:
  enum class Expect { Command, Host, User, Password };

  void Fail(const std::string& why) {
    out_.error = (number_ == 0 ? std::string("the host on the command line")
                               : "line " + std::to_string(number_)) +
                 ": " + why;
  }

  // The returned reference points into out_.commands and holds only until the next Add, so each
  // caller sets its fields at once.
  Command& Add(CommandKind kind, const Verb* verb) {
    Command c;
    c.kind = kind;
    c.verb = verb;
    c.line = number_;
    out_.commands.push_back(c);
    return out_.commands.back();
  }

  bool Open(const std::string& text) {
    std::string why;
    auto address = ParseAddress(text, why);
    if (!address) {
      Fail("open: " + why);
      return false;
    }
    Add(CommandKind::Open, openVerb_).address = *address;
    expect_ = o_.noAutoLogin ? Expect::Command : Expect::User;
    return true;
  }

  void Login(const std::string& password) {
    if (user_.empty()) {
      // The clients would ask for the name and read the next line instead.
      Fail("the user name is empty");
      return;
    }
    Command& c = Add(CommandKind::Login, userVerb_);
    c.user = user_;
    c.password = password;
    c.line = userLine_;
    expect_ = Expect::Command;
  }

  // Answers are taken whole before any other check, so an empty line is an empty password and a
  // password beginning with "!" is never run as a local command.
  void Line(const std::string& line) {
    switch (expect_) {
      case Expect::Host:
        Open(line);
        return;
      case Expect::User:
        user_ = line;
        userLine_ = number_;
        expect_ = Expect::Password;
        return;
      case Expect::Password:
        Login(line);
        return;
      case Expect::Command:
        break;
    }
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return;  // the Windows client skips empty lines
    if (line[start] == '!') {
      if (IsPauseLine(line)) {
        Add(CommandKind::Pause, &ShellVerb());
        return;
      }
      if (line.find_first_not_of(" \t", start + 1) == std::string::npos) {
        Fail("\"!\" alone starts an interactive shell, which a script cannot use");
        return;
      }
      Add(CommandKind::Shell, &ShellVerb()).text = line.substr(start + 1);
      return;
    }
    // The line holds a non-blank character that is not "!", so args has at least one element and
    // args[0] is the verb word.
    std::vector<std::string> args = SplitArguments(line);
    std::string why;
    const Verb* verb = FindVerb(args[0], why);
    // A verb word that resolves to the shell entry is refused; local commands come only through
    // the "!" branch above.
    if (!verb || verb == &ShellVerb()) {
      Fail(verb ? "unknown command \"" + args[0] + "\"" : why);
      return;
    }
    args.erase(args.begin());
    const std::string name = verb->name;
    // Count and the empty check report only the verb and its usage, never the arguments, which may
    // hold a password.
    if (!Count(*verb, args)) return;
    for (const std::string& a : args) {
      if (a.empty()) {
        Fail(name + ": an empty argument (\"\"), which the clients cannot be given");
        return;
      }
    }
    if (verb == openVerb_) {
      if (args.empty()) {
        expect_ = Expect::Host;
        return;
      }
      // "open files 2121" reaches ParseAddress as "files 2121", the host and port joined by one
      // blank.
      Open(args.size() == 1 ? args[0] : args[0] + " " + args[1]);
      return;
    }
    if (verb == userVerb_) {
      user_ = args[0];
      userLine_ = number_;
      if (args.size() == 2)
        Login(args[1]);
      else
        expect_ = Expect::Password;
      return;
    }
    Add(CommandKind::Verb, verb).args = std::move(args);
  }

  bool Count(const Verb& verb, const std::vector<std::string>& args) {
    const int n = static_cast<int>(args.size());
    if (n < verb.minArgs) {
      // The clients would ask for the missing ones and read the script's
      // next line as the answer.
      Fail(std::string(verb.name) + ": too few arguments (" + verb.name + " " + verb.usage + ")");
      return false;
    }
    // A negative maxArgs means no upper limit.
    if (verb.maxArgs >= 0 && n > verb.maxArgs) {
      Fail(std::string(verb.name) + ": too many arguments (" + verb.name + " " + verb.usage +
           ")");
      return false;
    }
    return true;
  }

  const ParseOptions& o_;
  ParsedScript& out_;
  // Looked up once; open and user lines are recognised by comparing FindVerb's result with these
  // pointers, so any accepted start of either name matches.
  const Verb* openVerb_ = Find("open");
  const Verb* userVerb_ = Find("user");
  Expect expect_ = Expect::Command;
  std::string user_;
  size_t userLine_ = 0;
  size_t number_ = 0;

  static const Verb* Find(const char* name) {
    std::string ignored;
    return FindVerb(name, ignored);
  }
};

}  // namespace

bool IsPauseLine(const std::string& line) {
  std::string packed;
  for (char c : line)
    if (!IsBlank(c)) packed += c;
  return Lower(packed) == "!pause";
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

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    std::string arg;
    while (i < n && !IsBlank(text[i])) {
      if (text[i] == '\\' && i + 1 < n) {
        arg += text[i + 1];
        i += 2;
      } else if (text[i] == '"') {
        size_t close = text.find('"', i + 1);
        if (close == std::string::npos) close = n;
        arg.append(text, i + 1, close - i - 1);
        i = close + 1;
      } else {
        arg += text[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

ParsedScript ParseScript(const std::string& script, const ParseOptions& options) {
  ParsedScript out;
  Parser(options, out).Run(ScriptLines(script));
  if (!out.error.empty()) out.commands.clear();
  return out;
}

}  // namespace ostrel_ftp
