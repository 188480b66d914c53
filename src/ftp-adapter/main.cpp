// ostrel-ftp: runs a script written for the Windows command-line FTP client
// (ftp -s:FILE) with one of the Linux clients.
//
//   ostrel-ftp [-v] [-n] [-i] [-d] [-g] -s:FILE [host]
//
// The client runs in a session of its own, so it has no terminal to ask for
// passwords on and reads everything from the script on its standard input.
// Exit status: the client's; 127 when no client is installed; 2 on bad
// options or an unreadable script.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ftp-adapter/script_filter.h"

extern char** environ;

namespace ostrel_ftp {
namespace {

constexpr int kBadUsage = 2;
constexpr int kNoClient = 127;

const char kUsage[] = "usage: ostrel-ftp [-v] [-n] [-i] [-d] [-g] -s:FILE [host]\n";

struct Options {
  bool quiet = false;  // -v: no server replies shown
  bool noAutoLogin = false;
  bool noPrompt = false;
  bool debug = false;
  bool noGlob = false;
  std::string scriptFile;
  std::string host;
};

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

bool Runnable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return Runnable(name) ? name : "";
  const char* env = std::getenv("PATH");
  std::stringstream path(env ? env : "/bin:/usr/bin");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (Runnable(candidate)) return candidate;
  }
  return "";
}

enum class Flavour { Tnftp, Inetutils, Bsd };

// What the client is, from its real file name (ftp is often a link to one).
Flavour FlavourOf(const std::string& path) {
  char buf[PATH_MAX];
  std::string real = realpath(path.c_str(), buf) ? buf : path;
  std::string base = real.substr(real.find_last_of('/') + 1);
  if (base.find("tnftp") != std::string::npos || base.find("lukemftp") != std::string::npos)
    return Flavour::Tnftp;
  if (base.find("inetutils") != std::string::npos) return Flavour::Inetutils;
  return Flavour::Bsd;
}

std::vector<std::string> ClientArguments(const std::string& client, const Options& o) {
  std::vector<std::string> args{client};
  // The Windows client shows the server's replies unless -v; the Linux ones
  // show them only for a terminal unless told.
  Flavour flavour = FlavourOf(client);
  if (!o.quiet) {
    args.push_back("-v");
  } else if (flavour == Flavour::Tnftp) {
    args.push_back("-V");
  }
  // The login lines of the script are turned into a "user" command, so the
  // client must not log in on its own (nor from ~/.netrc).
  args.push_back("-n");
  if (o.noPrompt) args.push_back("-i");
  if (o.debug) args.push_back("-d");
  if (o.noGlob) args.push_back("-g");
  return args;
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

// ostrel-ftp --pause TTY: what a "!pause" line runs inside the client.
int PauseOn(const char* ttyPath) {
  int tty = open(ttyPath, O_RDWR | O_NOCTTY);
  if (tty < 0) return 0;
  const char prompt[] = "Press Enter to continue . . . ";
  ssize_t ignored = write(tty, prompt, sizeof prompt - 1);
  (void)ignored;
  char c;
  while (read(tty, &c, 1) == 1 && c != '\n') {
  }
  close(tty);
  return 0;
}

pid_t clientGroup = 0;

// Ctrl+C or a closed window reaches the adapter only; the client and what it
// runs sit in their own session, so they are ended with it.
void ForwardSignal(int) {
  if (clientGroup > 0) kill(-clientGroup, SIGTERM);
}

int RunClient(const std::vector<std::string>& args, const std::string& script) {
  int input = memfd_create("ostrel-ftp-script", MFD_CLOEXEC);
  if (input < 0) {
    std::fprintf(stderr, "ostrel-ftp: cannot hold the script: %s\n", std::strerror(errno));
    return kBadUsage;
  }
  size_t done = 0;
  while (done < script.size()) {
    ssize_t n = write(input, script.data() + done, script.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "ostrel-ftp: cannot hold the script: %s\n", std::strerror(errno));
      return kBadUsage;
    }
    done += static_cast<size_t>(n);
  }
  lseek(input, 0, SEEK_SET);

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  struct sigaction forward {};
  forward.sa_handler = ForwardSignal;
  sigemptyset(&forward.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &forward, nullptr);

  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "ostrel-ftp: cannot start %s: %s\n", args[0].c_str(),
                 std::strerror(errno));
    return kNoClient;
  }
  if (pid == 0) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &dfl, nullptr);
    setsid();
    dup2(input, 0);
    execve(argv[0], argv.data(), environ);
    const char msg[] = "ostrel-ftp: cannot run the FTP client\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(kNoClient);
  }
  clientGroup = pid;
  close(input);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kNoClient;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

int Main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--pause") == 0) return PauseOn(argv[2]);

  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ostrel-ftp: %s\n%s", error.c_str(), kUsage);
    return kBadUsage;
  }

  std::string script;
  if (!ReadFile(options.scriptFile, script)) {
    std::fprintf(stderr, "ostrel-ftp: cannot read the script %s: %s\n", options.scriptFile.c_str(),
                 std::strerror(errno));
    return kBadUsage;
  }

  std::string client;
  if (const char* chosen = std::getenv("OSTREL_FTP_CLIENT"); chosen && *chosen) {
    client = FindOnPath(chosen);
    if (client.empty()) {
      std::fprintf(stderr, "ostrel-ftp: the FTP client %s (OSTREL_FTP_CLIENT) is not installed\n",
                   chosen);
      return kNoClient;
    }
  } else {
    for (const char* name : {"tnftp", "ftp", "inetutils-ftp"}) {
      client = FindOnPath(name);
      if (!client.empty()) break;
    }
    if (client.empty()) {
      std::fprintf(stderr,
                   "ostrel-ftp: no FTP client found on PATH (tnftp, ftp or inetutils-ftp); "
                   "install one, e.g. \"apt install tnftp\", or name one in OSTREL_FTP_CLIENT\n");
      return kNoClient;
    }
  }

  FilterOptions filter;
  filter.noAutoLogin = options.noAutoLogin;
  filter.host = options.host;
  std::string tty = OwnTerminal();
  if (!tty.empty())
    filter.pauseCommand = "!" + ShellQuote(OwnPath()) + " --pause " + ShellQuote(tty);
  return RunClient(ClientArguments(client, options), FilterScript(script, filter));
}

}  // namespace
}  // namespace ostrel_ftp

int main(int argc, char** argv) { return ostrel_ftp::Main(argc, argv); }
