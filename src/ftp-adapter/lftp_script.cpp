#include "ftp-adapter/lftp_script.h"

#include <cstring>

#include "ftp-adapter/plain_script.h"
#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

std::string Url(const Address& a) {
  const char* scheme = a.scheme == Scheme::Implicit ? "ftps" : a.scheme == Scheme::Sftp ? "sftp"
                                                                                         : "ftp";
  std::string host = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
  return std::string(scheme) + "://" + host + ":" + std::to_string(PortOf(a));
}

// A name lftp would read as an option where it takes no "--".
std::string NoDash(const std::string& name) { return name.starts_with("-") ? "./" + name : name; }

class Writer {
 public:
  Writer(const LftpOptions& o, LftpScript& out) : o_(o), out_(out) {}

  void Run(const ParsedScript& script) {
    Preamble();
    for (const Command& c : script.commands) {
      if (!out_.error.empty()) return;
      step_ = Step();
      step_.verb = c.verb;
      step_.line = c.line;
      Write(c);
      if (!step_.text.empty() || step_.role != StepRole::Command) out_.steps.push_back(step_);
    }
  }

 private:
  void Emit(const std::string& text) { step_.text += text + "\n"; }

  void Fail(const Command& c, const std::string& why) {
    out_.error = (c.line == 0 ? std::string("the host on the command line")
                              : "line " + std::to_string(c.line)) +
                 ": " + why;
  }

  void Preamble() {
    step_ = Step();
    step_.role = StepRole::Setting;
    // Stop at the first failed command, as the Windows client's user would
    // expect nothing after a failed login or transfer to go on.
    Emit("set cmd:fail-exit yes");
    Emit("set cmd:interactive no");
    Emit(std::string("set cmd:verbose ") + (o_.quiet ? "no" : "yes"));
    // One try unless the store asks for more: a refused connection fails
    // now instead of retrying for hours. lftp does not retry a refused
    // login or certificate.
    Emit("set net:max-retries " + std::to_string(o_.connectRetries + 1));
    if (o_.connectRetries > 0) {
      Emit("set net:reconnect-interval-base " + std::to_string(o_.connectRetryDelay));
      Emit("set net:reconnect-interval-multiplier 2");
      Emit("set net:reconnect-interval-max 300");
    }
    Emit("set net:timeout 120");
    // The Windows client overwrites a local file that a "get" fetches again.
    Emit("set xfer:clobber yes");
    // A full disk fails the transfer at once; otherwise lftp waits for space
    // for ever.
    Emit("set xfer:disk-full-fatal yes");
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
    Emit("set sftp:connect-program " + LftpArgument(Ssh()));
    if (!o_.transferLog.empty()) {
      Emit("set xfer:log yes");
      Emit("set xfer:log-file " + LftpArgument(o_.transferLog));
    }
    out_.steps.push_back(step_);
  }

  std::string Ssh() const {
    std::string ssh = "ssh -a -x -o StrictHostKeyChecking=yes";
    if (!o_.knownHosts.empty()) ssh += " -o UserKnownHostsFile=" + ShellQuote(o_.knownHosts);
    return ssh;
  }

  // A login with the user's keys only: ssh asks nothing (BatchMode), so a
  // key with a passphrase and no agent to hold it fails at once instead of
  // waiting for a person, and no password prompt can appear.
  std::string KeySsh() const {
    std::string ssh = Ssh() +
                      " -o BatchMode=yes -o PasswordAuthentication=no"
                      " -o KbdInteractiveAuthentication=no";
    if (!o_.sshConfig.empty()) ssh += " -F " + ShellQuote(o_.sshConfig);
    for (const std::string& key : o_.sshKeys) ssh += " -i " + ShellQuote(key);
    return ssh;
  }

  void Open(const Address& address) {
    step_.role = StepRole::Open;
    openedSftp_ = address.scheme == Scheme::Sftp;
    // A key login earlier in the script changed how ssh is started.
    if (openedSftp_ && keyLogin_) {
      Emit("set sftp:connect-program " + LftpArgument(Ssh()));
      keyLogin_ = false;
    }
    switch (address.scheme) {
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
        out_.sftpHosts.push_back(address);
        break;
    }
    Emit("open " + LftpArgument(Url(address)));
  }

  std::string Mode() const { return ascii_ ? " -a" : ""; }

  std::string Joined(const std::vector<std::string>& args, bool noDash = false) const {
    std::string text;
    for (const std::string& a : args) text += " " + LftpArgument(noDash ? NoDash(a) : a);
    return text;
  }

  void Write(const Command& c) {
    switch (c.kind) {
      case CommandKind::Open:
        Open(c.address);
        return;
      case CommandKind::Login:
        // lftp connects only when a command needs the server; "cd ." makes
        // it connect and log in now, so that a refused login stops the
        // script before a local command after it runs.
        step_.role = StepRole::Login;
        if (openedSftp_ && c.password.empty()) {
          Emit("set sftp:connect-program " + LftpArgument(KeySsh()));
          keyLogin_ = true;
        }
        Emit("user " + LftpArgument(c.user) + " " + LftpArgument(c.password));
        Emit("cd .");
        return;
      case CommandKind::Pause:
        if (!o_.pauseCommand.empty()) Emit(o_.pauseCommand);
        return;
      case CommandKind::Shell:
        Emit(LocalCommand(c.text));
        return;
      case CommandKind::Verb:
        break;
    }
    const Verb& verb = *c.verb;
    const std::vector<std::string>& args = c.args;
    const std::string lftp = verb.lftp;
    // Which files moved, lftp writes to its transfer log.
    step_.transfer = verb.lftpForm == LftpForm::Get || verb.lftpForm == LftpForm::Put ||
                     verb.lftpForm == LftpForm::Multi;
    step_.ascii = ascii_;
    if (verb.lftpForm == LftpForm::Put)
      step_.uploads.push_back({args[0], args.size() == 2 ? args[1] : args[0]});
    if (std::strcmp(verb.name, "mput") == 0) {
      for (const std::string& pattern : args) step_.uploads.push_back({pattern, ""});
      step_.uploadPatterns = true;
    }
    switch (verb.lftpForm) {
      case LftpForm::None:
        Fail(c, std::string(verb.name) +
                    ": this command cannot be run with lftp (encrypted transfers); see "
                    "\"ostrel-ftp --help\" for the commands that can");
        return;
      case LftpForm::Dropped:
        return;
      case LftpForm::Plain:
        if (std::strcmp(verb.name, "chmod") == 0 || !args.empty())
          Emit(lftp + " --" + Joined(args));
        else
          Emit(lftp);
        return;
      case LftpForm::NoDashes:
        Emit(lftp + Joined(args, true));
        return;
      case LftpForm::Raw:
        step_.rawReply = true;
        Emit(lftp + Joined(args));
        return;
      case LftpForm::Get:
        Emit("get" + Mode() + " -- " + LftpArgument(args[0]) +
             (args.size() == 2 ? " -o " + LftpArgument(NoDash(args[1])) : ""));
        return;
      case LftpForm::Put:
        Emit("put" + Mode() + " -- " + LftpArgument(args[0]) +
             (args.size() == 2 ? " -o " + LftpArgument(args[1]) : ""));
        return;
      case LftpForm::Multi:
        Emit(lftp + Mode() + " --" + Joined(args));
        return;
      case LftpForm::Names:
      case LftpForm::Long: {
        // "ls" lists names only, "dir" the long form; a second argument is a
        // local file that gets the listing ("-": the screen).
        std::string text = lftp;
        if (!args.empty() && args[0] != "-")
          text += (verb.lftpForm == LftpForm::Names ? " -- " : " ") + LftpArgument(args[0]);
        if (args.size() == 2 && args[1] != "-") text += " > " + LftpArgument(NoDash(args[1]));
        Emit(text);
        return;
      }
      case LftpForm::Lcd:
        Emit(args.empty() ? "lpwd" : "lcd " + LftpArgument(NoDash(args[0])));
        return;
      case LftpForm::Mode:
        // lftp always transfers bytes as they are; ASCII mode is its "-a" on
        // each transfer that follows.
        if (std::strcmp(verb.name, "type") != 0) {
          ascii_ = std::strcmp(verb.name, "ascii") == 0;
        } else if (!args.empty()) {
          const std::string type = Lower(args[0]);
          if (type == "ascii" || type == "a") {
            ascii_ = true;
          } else if (type == "binary" || type == "image" || type == "i") {
            ascii_ = false;
          } else {
            Fail(c, "type: lftp transfers in ascii or binary (image) only");
          }
        }
        return;
      case LftpForm::Verbose:
        verbose_ = !verbose_;
        Emit(std::string("set cmd:verbose ") + (verbose_ ? "yes" : "no"));
        return;
    }
  }

  const LftpOptions& o_;
  LftpScript& out_;
  Step step_;
  bool ascii_ = false;
  bool openedSftp_ = false;  // the last "open" was of an SFTP server
  bool keyLogin_ = false;    // ssh is set for a login with keys only
  bool verbose_ = !o_.quiet;
};

}  // namespace

std::string LftpArgument(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

LftpScript WriteLftp(const ParsedScript& script, const LftpOptions& options) {
  LftpScript out;
  Writer(options, out).Run(script);
  return out;
}

}  // namespace ostrel_ftp
