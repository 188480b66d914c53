#include "ftp-adapter/lftp_script.h"

#include <cctype>

#include "ftp-adapter/script_filter.h"
#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

std::string Url(const Address& a) {
  const char* scheme = a.scheme == Scheme::Implicit ? "ftps" : a.scheme == Scheme::Sftp ? "sftp"
                                                                                         : "ftp";
  std::string host = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
  return std::string(scheme) + "://" + host + ":" + std::to_string(PortOf(a));
}

class Translator {
 public:
  Translator(const LftpOptions& o, LftpScript& out) : o_(o), out_(out) {}

  void Run(const std::vector<std::string>& lines) {
    Preamble();
    if (!o_.host.empty() && !Open(o_.host)) return;
    for (size_t i = 0; i < lines.size() && out_.error.empty(); ++i) {
      number_ = i + 1;
      line_ = lines[i];
      Line(line_);
    }
    if (out_.error.empty() && expect_ == Expect::Password)
      Fail("the script ends before the password of user \"" + user_ + "\"");
  }

 private:
  enum class Expect { Command, Host, User, Password };

  void Emit(const std::string& text) { out_.lines.push_back(text); }

  void Fail(const std::string& why) {
    out_.error = number_ == 0 ? why : "line " + std::to_string(number_) + ": \"" + line_ + "\": " + why;
  }

  void Preamble() {
    // Stop at the first failed command, as the Windows client's user would
    // expect nothing after a failed login or transfer to go on.
    Emit("set cmd:fail-exit yes");
    Emit("set cmd:interactive no");
    Emit(std::string("set cmd:verbose ") + (o_.quiet ? "no" : "yes"));
    // One try: a refused connection fails now instead of retrying for hours.
    Emit("set net:max-retries 1");
    Emit("set net:timeout 120");
    // The Windows client overwrites a local file that a "get" fetches again.
    Emit("set xfer:clobber yes");
    Emit("set ssl:verify-certificate yes");
    // TLS 1.2 at most: over TLS 1.3 FTP servers built on OpenSSL end most
    // uploads early (the data connection closes before the file is whole)
    // while lftp reports success, so a job would lose data and say nothing.
    // Every FTP server that speaks TLS speaks 1.2.
    Emit("set ssl:priority \"NORMAL:-VERS-TLS1.3\"");
    if (!o_.caFile.empty()) Emit("set ssl:ca-file " + LftpArgument(o_.caFile));
    if (!o_.fingerprint.empty())
      Emit("set ssl:verify-certificate/" + o_.fingerprint + " no");
    // An unknown or changed host key fails at once: no question nobody can
    // answer, and no password sent to a server that is not the one known.
    Emit("set sftp:auto-confirm no");
    std::string ssh = "ssh -a -x -o StrictHostKeyChecking=yes";
    if (!o_.knownHosts.empty()) ssh += " -o UserKnownHostsFile=" + ShellQuote(o_.knownHosts);
    Emit("set sftp:connect-program " + LftpArgument(ssh));
  }

  bool Open(const std::string& text) {
    std::string why;
    auto address = ParseAddress(text, why);
    if (!address) {
      Fail(why);
      return false;
    }
    switch (address->scheme) {
      case Scheme::Plain:
        // Plain as the address says: no TLS offered, so a server's
        // certificate cannot fail a run that worked with the plain clients.
        Emit("set ftp:ssl-allow no");
        break;
      case Scheme::Explicit:
        Emit("set ftp:ssl-allow yes");
        Emit("set ftp:ssl-force yes");
        Emit("set ftp:ssl-protect-data yes");
        break;
      case Scheme::Implicit:
        Emit("set ftp:ssl-allow yes");
        Emit("set ftp:ssl-protect-data yes");
        break;
      case Scheme::Sftp:
        out_.sftpHosts.push_back(*address);
        break;
    }
    Emit("open " + LftpArgument(Url(*address)));
    expect_ = o_.noAutoLogin ? Expect::Command : Expect::User;
    return true;
  }

  // lftp connects only when a command needs the server; "cd ." makes it
  // connect and log in now, so that a refused login stops the script before
  // a local command after it runs.
  void Login(const std::string& password) {
    Emit("user " + LftpArgument(user_) + " " + LftpArgument(password));
    Emit("cd .");
    expect_ = Expect::Command;
  }

  std::string Mode() const { return ascii_ ? "-a " : ""; }

  void Line(const std::string& line) {
    switch (expect_) {
      case Expect::Host:
        Open(line);
        return;
      case Expect::User:
        user_ = line;
        expect_ = Expect::Password;
        return;
      case Expect::Password:
        Login(line);
        return;
      case Expect::Command:
        break;
    }
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return;  // the Windows client skips empty lines
    if (line[start] == '!') {
      if (IsPauseLine(line)) {
        if (!o_.pauseCommand.empty()) Emit(o_.pauseCommand);
        return;
      }
      if (line.find_first_not_of(" \t", start + 1) == std::string::npos) {
        Fail("\"!\" alone starts an interactive shell, which a script cannot use");
        return;
      }
      Emit(line.substr(start));
      return;
    }
    std::vector<std::string> args = SplitArguments(line);
    const std::string word = Lower(args[0]);
    args.erase(args.begin());
    const size_t end = line.find_first_of(" \t", start);
    Command(word, args, end == std::string::npos ? "" : line.substr(end));
  }

  bool Count(const std::vector<std::string>& args, size_t least, size_t most) {
    if (args.size() >= least && args.size() <= most) return true;
    Fail(args.size() < least ? "too few arguments" : "too many arguments");
    return false;
  }

  std::string Joined(const std::vector<std::string>& args) const {
    std::string text;
    for (const std::string& a : args) text += " " + LftpArgument(a);
    return text;
  }

  void Command(const std::string& word, const std::vector<std::string>& args,
               const std::string& rest) {
    if (word == "open") {
      if (args.empty())
        expect_ = Expect::Host;
      else
        Open(rest);
    } else if (word == "user") {
      if (!Count(args, 1, 2)) return;
      user_ = args[0];
      if (args.size() == 2)
        Login(args[1]);
      else
        expect_ = Expect::Password;
    } else if (word == "cd") {
      if (Count(args, 1, 1)) Emit("cd " + LftpArgument(args[0]));
    } else if (word == "lcd") {
      if (Count(args, 0, 1)) Emit(args.empty() ? "lpwd" : "lcd " + LftpArgument(args[0]));
    } else if (word == "get" || word == "recv") {
      if (Count(args, 1, 2))
        Emit("get " + Mode() + LftpArgument(args[0]) +
             (args.size() == 2 ? " -o " + LftpArgument(args[1]) : ""));
    } else if (word == "put" || word == "send") {
      if (Count(args, 1, 2))
        Emit("put " + Mode() + LftpArgument(args[0]) +
             (args.size() == 2 ? " -o " + LftpArgument(args[1]) : ""));
    } else if (word == "mget" || word == "mput") {
      if (Count(args, 1, 1000)) Emit(word + " " + Mode() + Joined(args).substr(1));
    } else if (word == "ls" || word == "dir") {
      // "ls" lists names only, "dir" the long form; a second argument is a
      // local file that gets the listing.
      if (!Count(args, 0, 2)) return;
      std::string text = word == "ls" ? "cls -1" : "ls";
      if (!args.empty() && args[0] != "-") text += " " + LftpArgument(args[0]);
      if (args.size() == 2) text += " > " + LftpArgument(args[1]);
      Emit(text);
    } else if (word == "mkdir" || word == "rmdir") {
      if (Count(args, 1, 1)) Emit(word + " " + LftpArgument(args[0]));
    } else if (word == "delete") {
      if (Count(args, 1, 1)) Emit("rm " + LftpArgument(args[0]));
    } else if (word == "mdelete") {
      if (Count(args, 1, 1000)) Emit("mrm" + Joined(args));
    } else if (word == "rename") {
      if (Count(args, 2, 2)) Emit("mv " + LftpArgument(args[0]) + " " + LftpArgument(args[1]));
    } else if (word == "pwd") {
      if (Count(args, 0, 0)) Emit("pwd");
    } else if (word == "binary" || word == "ascii") {
      // lftp always transfers bytes as they are; ASCII mode is its "-a"
      // on each transfer that follows.
      if (Count(args, 0, 0)) ascii_ = word == "ascii";
    } else if (word == "prompt" || word == "hash" || word == "bell" || word == "verbose") {
      // lftp never asks before each file of an mget or mput, and what these
      // switch is only how the run looks: nothing to do.
    } else if (word == "quote" || word == "literal") {
      if (Count(args, 1, 1000)) Emit("quote" + Joined(args));
    } else if (word == "bye" || word == "quit") {
      if (Count(args, 0, 0)) Emit("bye");
    } else if (word == "close" || word == "disconnect") {
      if (Count(args, 0, 0)) Emit("close");
    } else {
      Fail("this command cannot be run with lftp (encrypted transfers); see \"ostrel-ftp --help\" "
           "for the commands that can");
    }
  }

  const LftpOptions& o_;
  LftpScript& out_;
  Expect expect_ = Expect::Command;
  std::string user_;
  bool ascii_ = false;
  size_t number_ = 0;
  std::string line_;
};

}  // namespace

const char* LftpTranslationTable() {
  return "  open ADDR [PORT]   set ftp:ssl-... for the scheme; open SCHEME://HOST:PORT\n"
         "  user, password     user \"NAME\" \"PASSWORD\" (on lftp's input), then \"cd .\"\n"
         "                     to log in at once\n"
         "  cd DIR / lcd DIR   cd / lcd (lcd alone: lpwd)\n"
         "  get R [L], recv    get R -o L      put L [R], send   put L -o R\n"
         "  mget / mput        mget / mput     (after \"ascii\": with -a)\n"
         "  ls [R [L]]         cls -1 R > L    dir [R [L]]       ls R > L\n"
         "  mkdir / rmdir      mkdir / rmdir   delete / mdelete  rm / mrm\n"
         "  rename A B         mv A B          pwd               pwd (password hidden)\n"
         "  quote, literal     quote           !CMD              !CMD\n"
         "  bye, quit          bye             close, disconnect close\n"
         "  binary, ascii      choose -a on later transfers\n"
         "  prompt, hash, bell, verbose: dropped (lftp never prompts per file)\n"
         "  !pause             waits for Enter at a terminal; dropped without one\n";
}

std::string LftpArgument(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string arg;
    if (text[i] == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string::npos) close = text.size();
      arg = text.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < text.size() && !IsBlank(text[i])) arg += text[i++];
    }
    args.push_back(arg);
  }
  return args;
}

LftpScript TranslateForLftp(const std::string& script, const LftpOptions& options) {
  LftpScript out;
  Translator(options, out).Run(ScriptLines(script));
  return out;
}

}  // namespace ostrel_ftp
