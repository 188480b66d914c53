#include "ftp-adapter/host_key.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "ftp-adapter/client_choice.h"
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

struct ScannedKey {
  std::string line;  // as known_hosts holds it
  std::string type;  // "ED25519"
  std::string fingerprint;
};

// The first word of text that starts with "SHA256:".
std::string Sha256Word(const std::string& text) {
  std::istringstream words(text);
  for (std::string w; words >> w;)
    if (w.starts_with("SHA256:")) return w;
  return "";
}

std::vector<ScannedKey> Scan(const Address& address, const std::string& keygen) {
  int status = 0;
  const std::string keys = Capture(
      "ssh-keyscan -T 30 -p " + std::to_string(PortOf(address)) + " " + ShellQuote(address.host),
      status);
  std::vector<ScannedKey> out;
  std::istringstream lines(keys);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string listed = Capture(
        "printf '%s\\n' " + ShellQuote(line) + " | " + ShellQuote(keygen) + " -lf -", status);
    const std::string fingerprint = Sha256Word(listed);
    const size_t open = listed.rfind('('), close = listed.rfind(')');
    if (fingerprint.empty() || open == std::string::npos || close < open) continue;
    out.push_back({line, listed.substr(open + 1, close - open - 1), fingerprint});
  }
  return out;
}

// The key ssh is asked to trust when the server offers several.
const ScannedKey* Preferred(const std::vector<ScannedKey>& keys) {
  for (const char* type : {"ED25519", "ECDSA", "RSA"})
    for (const ScannedKey& k : keys)
      if (k.type == type) return &k;
  return keys.empty() ? nullptr : &keys.front();
}

std::vector<std::string> KnownFingerprints(const std::string& keygen, const std::string& name,
                                           const std::string& file) {
  std::vector<std::string> out;
  if (access(file.c_str(), R_OK) != 0) return out;
  int status = 0;
  std::istringstream lines(Capture(
      ShellQuote(keygen) + " -l -F " + ShellQuote(name) + " -f " + ShellQuote(file), status));
  for (std::string line; std::getline(lines, line);)
    if (std::string fp = Sha256Word(line); !fp.empty() && line[0] != '#') out.push_back(fp);
  return out;
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
}

}  // namespace

std::string KnownHostsName(const Address& address) {
  int port = PortOf(address);
  return port == 22 ? address.host : "[" + address.host + "]:" + std::to_string(port);
}

std::optional<TrustFacts> CheckHostKey(const Address& address,
                                       const std::vector<std::string>& knownFiles,
                                       std::string& error) {
  const std::string keygen = FindOnPath("ssh-keygen");
  if (keygen.empty() || FindOnPath("ssh-keyscan").empty()) {
    error = "cannot be checked: ssh-keygen and ssh-keyscan are needed (openssh-client)";
    return std::nullopt;
  }
  const std::vector<ScannedKey> keys = Scan(address, keygen);
  const ScannedKey* shown = Preferred(keys);
  if (!shown) {
    error = "offers no host key that ssh-keyscan could read";
    return std::nullopt;
  }
  TrustFacts facts;
  facts.hostKey = true;
  facts.host = address.host;
  facts.port = PortOf(address);
  facts.keyType = shown->type;
  facts.fingerprint = shown->fingerprint;
  const std::string name = KnownHostsName(address);
  std::vector<std::string> known;
  for (const std::string& file : knownFiles)
    for (std::string& fp : KnownFingerprints(keygen, name, file)) known.push_back(std::move(fp));
  for (const ScannedKey& k : keys)
    for (const std::string& fp : known)
      if (fp == k.fingerprint) {
        facts.state = TrustState::Trusted;
        return facts;
      }
  if (known.empty()) {
    facts.reason = "no known_hosts file (yours, Ostrel's or the system's) holds a key for it";
  } else {
    facts.state = TrustState::Changed;
    facts.oldFingerprint = known.front();
    facts.reason = "none of its host keys is the one known for it";
  }
  return facts;
}

bool AcceptHostKey(const Address& address, const std::string& fingerprint, const std::string& file,
                   std::string& error) {
  const std::string keygen = FindOnPath("ssh-keygen");
  if (keygen.empty()) {
    error = "ssh-keygen is not installed (openssh-client)";
    return false;
  }
  const ScannedKey* chosen = nullptr;
  const std::vector<ScannedKey> keys = Scan(address, keygen);
  for (const ScannedKey& k : keys)
    if (k.fingerprint == fingerprint) chosen = &k;
  if (!chosen) {
    error = "the server no longer offers the host key " + fingerprint + "; nothing was trusted";
    return false;
  }
  // Every missing folder on the way (a fresh account has no ~/.config), made
  // for the user alone.
  const std::string folder = Folder(file);
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
  int status = 0;
  if (access(file.c_str(), F_OK) == 0) {
    // The old key goes: a file holding both would go on trusting it.
    Capture(ShellQuote(keygen) + " -R " + ShellQuote(KnownHostsName(address)) + " -f " +
                ShellQuote(file),
            status);
    unlink((file + ".old").c_str());
  }
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  const std::string line = chosen->line + "\n";
  const bool written =
      fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd < 0 || close(fd) != 0 || !written) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace ostrel_ftp
