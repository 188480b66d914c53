/*
 * Runs the trust command. TakeTrustOption pulls --trust=FTPID and --yes out of the arguments.
 * TrustServer looks up the FTP ID's address in the store and has a TrustProbe fetch the server's
 * facts. It prints them, asks on the terminal unless --yes was given, then records the trust: a
 * host key through the probe's AcceptHostKey, a certificate by writing its fingerprint into the
 * store and flushing. The Adapter probe runs an external program with posix_spawn and returns its
 * standard output, which ParseFacts splits into key=value pairs. Each return of TrustServer
 * follows a message on console.out or console.err.
 */
#include "startup/trust_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>

#include "script/ftp_program.h"
#include "store/certificate_pins.h"
#include "util/errors.h"
#include "util/strbox.h"

// Read to copy this process's environment into the child's, minus the names the extra settings
// replace.
extern char** environ;

namespace ostrel {
namespace {

using Facts = std::map<std::string, std::string>;

// Splits each line at its first '=', so a value may itself hold '='. Lines without '=' are
// skipped, and a repeated key keeps its last value. For example, "kind=host-key\nstate=changed"
// gives kind "host-key" and state "changed".
Facts ParseFacts(const std::string& lines) {
  Facts facts;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      facts[line.substr(0, eq)] = line.substr(eq + 1);
  return facts;
}

// Runs path with args and the extra settings; its standard output, and
// whether it exited 0.
bool RunCapturing(const std::string& path, const std::vector<std::string>& args,
                  const std::vector<std::string>& settings, std::string& output) {
  int pipeEnds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action still puts the write end on
  // the child's descriptor 1.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  // The child's standard input is /dev/null, so the adapter reads nothing from this program's
  // input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& s : settings)
      if (entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  // The settings go last, after the inherited entries that survived.
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end at once, also when the spawn failed, so the read loop sees end
  // of file once the child's copy is closed.
  close(pipeEnds[1]);
  if (rc != 0) {
    close(pipeEnds[0]);
    return false;
  }
  char buf[4096];
  // Reads until end of file, retrying on EINTR and stopping on any other error. The output is
  // drained before the wait, so a child writing more than the pipe holds is not left blocked.
  for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.append(buf, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  // Retries the wait while a signal interrupts it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Counts as success only for a normal exit with status 0; a child ended by a signal counts as
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Adapter : public TrustProbe {
 public:
  explicit Adapter(std::string path) : path_(std::move(path)) {}
  std::string Probe(const std::string& address, const std::vector<std::string>& env) override {
    std::string out;
    // When the adapter exits non-zero, whatever it printed is dropped and the result is empty.
    // TrustServer then finds no facts and reports that the server could not be checked.
    return RunCapturing(path_, {"--probe", address}, env, out) ? out : "";
  }
  bool AcceptHostKey(const std::string& address, const std::string& fingerprint,
                     const std::vector<std::string>& env) override {
    std::string out;
    return RunCapturing(path_, {"--accept-host-key", address, fingerprint}, env, out);
  }

 private:
  std::string path_;
};

bool HasScheme(const std::string& address) {
  const std::string lower = LowerCase(address);
  for (const char* scheme : {"ftpes://", "ftps://", "sftp://"})
    if (lower.starts_with(scheme)) return true;
  return false;
}

void PrintFacts(const Facts& f, std::ostream& out) {
  // Needs kind, state, host, port and fingerprint, and also reason when state is not "trusted";
  // at() throws std::out_of_range for a missing one.
  const bool key = f.at("kind") == "host-key";
  const std::string what = key ? "host key" : "certificate";
  const std::string state = f.at("state");
  if (state == "changed")
    out << (key ? "The server's host key has changed." : "The server's certificate has changed.")
        << "\n";
  out << "The " << what << " of " << f.at("host") << " port " << f.at("port");
  if (state == "trusted")
    out << " is trusted.\n";
  else
    out << " is not trusted: " << f.at("reason") << ".\n";
  // Prints an optional fact only when the adapter reported it, indented by two spaces.
  auto line = [&](const char* label, const char* fact) {
    if (const auto it = f.find(fact); it != f.end()) out << "  " << label << it->second << "\n";
  };
  line("Host key type: ", "key-type");
  line("Subject: ", "subject");
  line("Issuer: ", "issuer");
  line("Valid from: ", "valid-from");
  line("Valid until: ", "valid-until");
  line("Name matches: ", "name-matches");
  line("Old SHA-256 fingerprint: ", "old-fingerprint");
  // When an old fingerprint was reported, the current one is labelled as the new one.
  out << "  "
      << (f.count("old-fingerprint") ? "New SHA-256 fingerprint: " : "SHA-256 fingerprint: ")
      << f.at("fingerprint") << "\n";
}

}  // namespace

// The last --trust= wins, while a bare --trust or an empty FTP ID fails at once. args is replaced
// only when a request is found, so without --trust it stays as it was. For example, {"--trust= web
// ", "--yes", "/R"} gives FTP ID "web", yes set, and args {"/R"}.
std::optional<TrustRequest> TakeTrustOption(std::vector<std::string>& args, std::string& error) {
  std::optional<TrustRequest> request;
  bool yes = false;
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg.starts_with("--trust=")) {
      // substr(8) skips the text "--trust=".
      request = TrustRequest{Trim(arg.substr(8)), false};
      if (request->ftpId.empty()) {
        error = "ostrel: --trust=FTPID needs the name of an FTP ID\n";
        return std::nullopt;
      }
    } else if (arg == "--trust") {
      error = "ostrel: --trust=FTPID needs the name of an FTP ID\n";
      return std::nullopt;
    } else if (arg == "--yes") {
      yes = true;
    } else {
      rest.push_back(arg);
    }
  }
  if (yes && !request) {
    error = "ostrel: --yes goes with --trust=FTPID only\n";
    return std::nullopt;
  }
  if (request) {
    request->yes = yes;
    // Only the arguments other than --trust= and --yes stay.
    args = std::move(rest);
  }
  return request;
}

std::unique_ptr<TrustProbe> AdapterProbe(const std::string& path) {
  return std::make_unique<Adapter>(path);
}

int TrustServer(const TrustRequest& request, TIniFile& store, TrustProbe& probe,
                TrustConsole console) {
  const std::string& id = request.ftpId;
  const auto address = store.Find("Addr", id);
  if (!address) {
    console.err << "ostrel: there is no FTP ID \"" << id << "\" in " << store.FileName() << "\n";
    return kTrustBadFtpId;
  }
  // The address is trimmed both for this check and before it goes to the probe.
  if (!HasScheme(Trim(*address))) {
    console.err << "ostrel: FTP ID \"" << id << "\" has the address \"" << Trim(*address)
                << "\": only ftpes://, ftps:// and sftp:// servers have a certificate or host "
                   "key to trust\n";
    return kTrustBadFtpId;
  }
  // The store's own trust counts as in a run, and the pin as on disk now.
  std::vector<std::string> env = FtpProgramEnvironment(store, std::nullopt);
  // The pin comes from the store's file as it is on disk now. It is passed on only when one
  // exists.
  if (const std::string pin = ReadCertificatePin(store, id); !pin.empty())
    env.push_back("OSTREL_TRUST_PIN=" + pin);
  const Facts facts = ParseFacts(probe.Probe(Trim(*address), env));
  // The facts cannot be printed or acted on without kind, fingerprint and state. This also covers
  // an empty result from a probe that failed.
  if (!facts.count("kind") || !facts.count("fingerprint") || !facts.count("state")) {
    console.err << "ostrel: the server of FTP ID \"" << id << "\" could not be checked; nothing "
                << "was trusted\n";
    return kTrustRefused;
  }
  PrintFacts(facts, console.out);
  const bool key = facts.at("kind") == "host-key";
  const std::string& fingerprint = facts.at("fingerprint");
  // Trusted by its pin or known_hosts: nothing to add. Trusted by a CA, it
  // is pinned all the same, as asked: from now on only this certificate counts.
  if (facts.at("state") == "trusted" && (key || ReadCertificatePin(store, id) == fingerprint)) {
    // For a host key, the state "trusted" is enough. A certificate also needs its fingerprint to
    // equal the current pin, so one trusted only by a CA goes on to be pinned.
    console.out << "Nothing to do: it is already trusted for FTP ID \"" << id << "\".\n";
    return kTrustPinned;
  }
  if (!request.yes) {
    // Refuses rather than wait for an answer no person could give.
    if (!console.terminal) {
      console.err << "ostrel: nothing was trusted: there is no terminal to ask on (--yes trusts "
                     "without asking)\n";
      return kTrustRefused;
    }
    console.out << "Check the fingerprint with the server's administrator. Trust this "
                << (key ? "host key" : "certificate") << " for FTP ID \"" << id << "\"? [y/N] "
                << std::flush;
    std::string answer;
    // At end of input getline leaves answer empty, which counts as no.
    std::getline(console.in, answer);
    // Accepts "y" or "yes" in any case and with blanks around; anything else, an empty line too,
    // refuses.
    answer = LowerCase(Trim(answer));
    if (answer != "y" && answer != "yes") {
      console.out << "Nothing was trusted.\n";
      return kTrustRefused;
    }
  }
  if (key) {
    // The adapter records the host key itself, so the store is not written.
    if (!probe.AcceptHostKey(Trim(*address), fingerprint, env)) {
      console.err << "ostrel: the host key was not trusted\n";
      return kTrustRefused;
    }
  } else {
    try {
      // The pin replaces any earlier one for the FTP ID in memory. Flush then writes the store,
      // and a write failure is reported as refused.
      PinCertificate(store, id, fingerprint);
      store.Flush();
    } catch (const StoreWriteError& e) {
      console.err << "ostrel: the certificate was not trusted: " << e.what() << "\n";
      return kTrustRefused;
    }
  }
  console.out << "Trusted for FTP ID \"" << id << "\": " << fingerprint << "\n";
  return kTrustPinned;
}

}  // namespace ostrel
