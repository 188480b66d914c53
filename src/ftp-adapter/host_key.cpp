#include "ftp-adapter/host_key.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/report.h"
#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

// Runs a shell command line; its standard output, and its exit status in status.
std::string Capture(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

bool InFile(const std::string& keygen, const std::string& name, const std::string& file) {
  if (access(file.c_str(), R_OK) != 0) return false;
  int status = 0;
  Capture(ShellQuote(keygen) + " -F " + ShellQuote(name) + " -f " + ShellQuote(file), status);
  return status == 0;
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
}

bool Append(const std::string& path, const std::string& text) {
  std::string folder = Folder(path);
  if (!folder.empty()) mkdir(folder.c_str(), 0700);
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

// Asks on the terminal; true for an answer of "yes".
bool AskOn(const std::string& tty, const std::string& question) {
  FILE* term = std::fopen(tty.c_str(), "r+");
  if (!term) return false;
  std::fputs(question.c_str(), term);
  std::fflush(term);
  char answer[64] = "";
  bool yes = std::fgets(answer, sizeof answer, term) && std::string(answer).starts_with("yes");
  std::fclose(term);
  return yes;
}

}  // namespace

std::string KnownHostsName(const Address& address) {
  int port = PortOf(address);
  return port == 22 ? address.host : "[" + address.host + "]:" + std::to_string(port);
}

HostKeyCheck CheckHostKey(const Address& address, const std::string& knownHosts,
                          const std::string& tty) {
  const std::string keygen = FindOnPath("ssh-keygen");
  if (keygen.empty()) return HostKeyCheck::Known;
  const std::string name = KnownHostsName(address);
  if (InFile(keygen, name, knownHosts) || InFile(keygen, name, "/etc/ssh/ssh_known_hosts"))
    return HostKeyCheck::Known;

  const std::string port = std::to_string(PortOf(address));
  const std::string scan = "ssh-keyscan -p " + port + " " + ShellQuote(address.host);
  if (tty.empty()) {
    Report(
        "ostrel-ftp: the host key of %s is not known (not in %s); nothing was sent to "
        "it.\nCheck the server's key with its administrator, then accept it with:\n"
        "  %s >> %s\n",
        name.c_str(), knownHosts.c_str(), scan.c_str(), ShellQuote(knownHosts).c_str());
    return HostKeyCheck::Refused;
  }

  int status = 0;
  const std::string keys = Capture(scan, status);
  if (keys.empty()) {
    Report("ostrel-ftp: cannot read the host key of %s (%s)\n", name.c_str(), scan.c_str());
    return HostKeyCheck::Refused;
  }
  char temp[] = "/tmp/ostrel-ftp-keys-XXXXXX";
  int fd = mkstemp(temp);
  std::string fingerprints;
  if (fd >= 0) {
    bool written = write(fd, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    close(fd);
    if (written) fingerprints = Capture(ShellQuote(keygen) + " -lf " + temp, status);
    unlink(temp);
  }
  const std::string question = "The host key of " + name + " is not known yet. Its keys:\n" +
                               fingerprints +
                               "Compare them with what the server's administrator gives you.\n"
                               "Accept them and add them to " +
                               knownHosts + "? (yes/no) ";
  if (!AskOn(tty, question)) {
    Report("ostrel-ftp: the host key of %s was not accepted; nothing was sent to it\n",
           name.c_str());
    return HostKeyCheck::Refused;
  }
  if (!Append(knownHosts, keys)) {
    Report("ostrel-ftp: cannot add the host key to %s\n", knownHosts.c_str());
    return HostKeyCheck::Refused;
  }
  return HostKeyCheck::Accepted;
}

}  // namespace ostrel_ftp
