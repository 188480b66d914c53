// ostrel-ftp: runs a script written for the Windows command-line FTP client
// (ftp -s:FILE) with one of the Linux clients.
//
//   ostrel-ftp [-v] [-n] [-i] [-d] [-g] -s:FILE [host]
//
// The client runs in a session of its own, so it has no terminal to ask for
// passwords on and reads everything from the script on its standard input.
// Exit status: see client_run.h; 127 when no client is installed; 2 on bad
// options or an unreadable script.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "ftp-adapter/address.h"
#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/client_run.h"
#include "ftp-adapter/client_start.h"
#include "ftp-adapter/host_key.h"
#include "ftp-adapter/lftp_run.h"
#include "ftp-adapter/output_copy.h"
#include "ftp-adapter/plain_script.h"
#include "ftp-adapter/report.h"
#include "ftp-adapter/run_settings.h"
#include "ftp-adapter/script_parse.h"
#include "ftp-adapter/script_text.h"
#include "ftp-adapter/trust_check.h"
#include "ftp-adapter/verbs.h"
#include "util/ftp_exit_status.h"

namespace ostrel_ftp {
namespace {

constexpr int kBadUsage = ostrel::kFtpBadScript;

const char kUsage[] = "usage: ostrel-ftp [-v] [-n] [-i] [-d] [-g] -s:FILE [host]\n";

int PrintHelp() {
  std::printf(
      "%s\n"
      "Runs FILE, a script written for the Windows command-line FTP client, with\n"
      "tnftp, ftp or inetutils-ftp (the first on PATH), or with the client named in\n"
      "OSTREL_FTP_CLIENT. The whole script is read first: a line it cannot run\n"
      "stops it before anything is sent (exit 2).\n\n"
      "Encrypted transfers: when the host or an \"open\" line names an address\n"
      "ftpes://host[:port] (FTP with explicit TLS), ftps://host[:port] (implicit TLS)\n"
      "or sftp://host[:port] (SSH), the script runs with lftp instead;\n"
      "OSTREL_FTP_CLIENT=lftp runs every script with lftp. An address never holds\n"
      "a user or password; a port is a number from 1 to 65535.\n\n"
      "Commands (any unambiguous start of a name will do; the plain clients and\n"
      "lftp are given what the columns say; \"-\": nothing):\n"
      "%s\n"
      "Before anything is sent, each server's TLS certificate or SSH host key is\n"
      "fetched and checked. A certificate is trusted when its SHA-256 fingerprint\n"
      "is OSTREL_TRUST_PIN (the FTP ID's pin; any other certificate is then refused\n"
      "as changed), else when the system's CA certificates, plus the CA file in\n"
      "OSTREL_TLS_CA_FILE, vouch for it and name the host, or its SHA-1 fingerprint\n"
      "is OSTREL_TLS_FINGERPRINT. A host key is trusted when $HOME/.ssh/known_hosts,\n"
      "Ostrel's known_hosts ($OSTREL_KNOWN_HOSTS, else ostrel/known_hosts under\n"
      "$XDG_CONFIG_HOME or ~/.config) or /etc/ssh/ssh_known_hosts holds it. An\n"
      "untrusted one stops the run: its facts go to standard error (and to the file\n"
      "OSTREL_TRUST_REPORT names), with the command that trusts it\n"
      "(OSTREL_TRUST_COMMAND, ostrel --trust=FTPID).\n"
      "  --probe ADDRESS        prints those facts as key=value lines\n"
      "  --accept-host-key ADDRESS SHA256:...  puts that host key into Ostrel's\n"
      "                         known_hosts, in place of the server's old one\n\n"
      "  -v  do not show the server's replies (failed ones still show)\n"
      "  -n  no auto-login: the script logs in with \"user\"\n"
      "  -i  no prompts for multiple-file transfers (always so)\n"
      "  -d  debugging output\n"
      "  -g  no file name globbing\n\n"
      "Exit status: the client's when it is not 0. The clients exit 0 whatever\n"
      "happened, so ostrel-ftp exits 1 when their output shows a failure:\n"
      "%s"
      "After a failed connection or login no further line of the script is run.\n"
      "4 when the server refused the login, 5 when its TLS certificate failed\n"
      "verification, 6 when an SFTP server's host key is unknown or changed,\n"
      "127 when no client is installed, 2 on bad options, an unreadable script or\n"
      "a line that cannot run, 128+N when ended by signal N. A stopped run (a\n"
      "signal, a time-out, ostrel-ftp killed) ends whatever it started, \"!\"\n"
      "commands too.\n",
      kUsage, VerbTable().c_str(), FailureTable().c_str());
  return 0;
}

// The Windows client's options: one letter each, in either letter case.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.size() >= 2 && a[0] == '-') {
      char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(a[1])));
      if (letter == 's' && a.size() >= 3 && a[2] == ':') {
        o.scriptFile = a.substr(3);
        haveScript = true;
        continue;
      }
      if (a.size() == 2) {
        switch (letter) {
          case 'v':
            o.quiet = true;
            continue;
          case 'n':
            o.noAutoLogin = true;
            continue;
          case 'i':
            o.noPrompt = true;
            continue;
          case 'd':
            o.debug = true;
            continue;
          case 'g':
            o.noGlob = true;
            continue;
          default:
            break;
        }
      }
      error = "unknown option " + a;
      return false;
    }
    if (!o.host.empty()) {
      error = "more than one host: " + o.host + ", " + a;
      return false;
    }
    o.host = a;
  }
  if (!haveScript || o.scriptFile.empty()) {
    error = "a script is required (-s:FILE)";
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

std::string OwnPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, n) : std::string("ostrel-ftp");
}

// The path of this process's controlling terminal, or "" when it has none.
// The client, in a session of its own, cannot use /dev/tty; it opens the
// terminal by its real name instead.
std::string OwnTerminal() {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return "";
  close(tty);
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(stat.substr(close + 2));
  std::string state;
  long ppid, pgrp, session, ttyNr = 0;
  fields >> state >> ppid >> pgrp >> session >> ttyNr;
  unsigned major = (ttyNr >> 8) & 0xfff;
  unsigned minor = (ttyNr & 0xff) | ((ttyNr >> 12) & 0xfff00);
  dev_t device = makedev(major, minor);

  std::vector<std::string> candidates;
  for (int fd = 0; fd <= 2; ++fd)
    if (const char* name = isatty(fd) ? ttyname(fd) : nullptr) candidates.push_back(name);
  if (major >= 136 && major <= 143)
    candidates.push_back("/dev/pts/" + std::to_string((major - 136) * 256 + minor));
  for (const std::string& path : candidates) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return path;
  }
  return "";
}

// While "!pause" waits for Enter, Ostrel's run time-out stands still: it
// sees the lock held on the file that $OSTREL_PAUSE_LOCK names. The lock goes
// with the descriptor, or with this process however it ends. -1 for none.
int HoldPauseLock() {
  const char* file = std::getenv("OSTREL_PAUSE_LOCK");
  if (!file || !*file) return -1;
  const int fd = open(file, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// ostrel-ftp --pause TTY: what a "!pause" line runs inside the client.
int PauseOn(const char* ttyPath) {
  const int held = HoldPauseLock();
  int tty = open(ttyPath, O_RDWR | O_NOCTTY);
  if (tty < 0) {
    if (held >= 0) close(held);
    return 0;
  }
  const char prompt[] = "Press Enter to continue . . . ";
  ssize_t ignored = write(tty, prompt, sizeof prompt - 1);
  (void)ignored;
  char c;
  while (read(tty, &c, 1) == 1 && c != '\n') {
  }
  close(tty);
  if (held >= 0) close(held);
  return 0;
}

// A private folder for the listings the plain client writes for the screen
// (Step::listing), removed with whatever is left in it when the run ends.
class ListingFolder {
 public:
  ListingFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    // The client reads the name with its own parser and globbing.
    if (base.find_first_of(" \t\"'\\*?[]{}~") != std::string::npos) base = "/tmp";
    std::string pattern = base + "/ostrel-ftp-XXXXXX";
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~ListingFolder() {
    if (folder_.empty()) return;
    unlink(File().c_str());
    rmdir(folder_.c_str());
  }
  ListingFolder(const ListingFolder&) = delete;
  ListingFolder& operator=(const ListingFolder&) = delete;
  // Empty when no folder could be made: listings then stay on the screen.
  std::string File() const { return folder_.empty() ? "" : folder_ + "/listing"; }

 private:
  std::string folder_;
};

// The address "ostrel --trust" names and the trust settings it passed;
// nullopt, with the reason reported, when either is wrong.
std::optional<Address> TrustRequest(const std::string& text, TrustSettings& trust) {
  std::string error;
  auto address = ParseAddress(text, error);
  if (!address || !ReadTrustSettings(trust, error)) {
    Report("ostrel-ftp: %s\n", error.c_str());
    return std::nullopt;
  }
  return address;
}

// ostrel-ftp --probe ADDRESS: the facts of the server's certificate or host
// key as FactLines, for "ostrel --trust"; nothing but AUTH TLS is sent.
int Probe(const std::string& text) {
  TrustSettings trust;
  const auto address = TrustRequest(text, trust);
  if (!address) return kBadUsage;
  std::string error;
  const auto facts = CheckServer(*address, trust, error);
  if (!facts) {
    Report("ostrel-ftp: %s:%d %s\n", address->host.c_str(), PortOf(*address), error.c_str());
    return ostrel::kFtpFailed;
  }
  std::fputs(FactLines(*facts).c_str(), stdout);
  return 0;
}

// ostrel-ftp --accept-host-key ADDRESS FINGERPRINT: puts that key of the
// server, the one the person saw, into Ostrel's known_hosts.
int AcceptKey(const std::string& text, const std::string& fingerprint) {
  TrustSettings trust;
  const auto address = TrustRequest(text, trust);
  if (!address) return kBadUsage;
  std::string error;
  if (address->scheme != Scheme::Sftp ||
      !AcceptHostKey(*address, fingerprint, trust.ownKnownHosts, error)) {
    Report("ostrel-ftp: %s\n",
           address->scheme != Scheme::Sftp ? "not an sftp:// address" : error.c_str());
    return ostrel::kFtpFailed;
  }
  return 0;
}

int Main(int argc, char** argv) {
  // What holds the password must not end up in a core file.
  prctl(PR_SET_DUMPABLE, 0);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return PrintHelp();
  if (argc == 3 && std::strcmp(argv[1], "--pause") == 0) return PauseOn(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--probe") == 0) return Probe(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--accept-host-key") == 0)
    return AcceptKey(argv[2], argv[3]);

  // Ostrel keeps what the run showed, for the history; the copy is whole
  // once this function returns.
  OutputCopy copy;
  if (const char* output = std::getenv("OSTREL_RUN_OUTPUT")) copy.Start(output);

  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    Report("ostrel-ftp: %s\n%s", error.c_str(), kUsage);
    return kBadUsage;
  }

  std::string script;
  if (!ReadFile(options.scriptFile, script)) {
    Report("ostrel-ftp: cannot read the script %s: %s\n", options.scriptFile.c_str(),
           std::strerror(errno));
    return kBadUsage;
  }

  ParsedScript parsed = ParseScript(script, {options.noAutoLogin, options.host});
  if (!parsed.error.empty()) {
    Report("ostrel-ftp: the script cannot run: %s; nothing was sent\n", parsed.error.c_str());
    return kBadUsage;
  }
  for (const Command& c : parsed.commands) copy.AddSecret(c.password);
  std::string pause;
  std::string tty = OwnTerminal();
  if (!tty.empty()) pause = "!" + ShellQuote(OwnPath()) + " --pause " + ShellQuote(tty);

  const char* named = std::getenv("OSTREL_FTP_CLIENT");
  ClientChoice client = ChooseClient(parsed, named ? named : "");
  if (client.path.empty()) {
    Report("ostrel-ftp: %s\n", client.error.c_str());
    return kNoClient;
  }
  if (client.lftp) return RunWithLftp(client.path, parsed, options, pause);

  ListingFolder listing;
  RunRequest request;
  request.args = ClientArguments(client.path, options);
  request.steps = WritePlain(parsed, {pause, listing.File()});
  request.hideReplies = options.quiet;
  const RunSettings settings = ReadRunSettings();
  request.verifySize = settings.verifySize;
  request.uploadTempName = settings.uploadTempName;
  request.connectRetries = settings.connectRetries;
  request.connectRetryDelay = settings.connectRetryDelay;
  return RunClient(request);
}

}  // namespace
}  // namespace ostrel_ftp

int main(int argc, char** argv) { return ostrel_ftp::Main(argc, argv); }
