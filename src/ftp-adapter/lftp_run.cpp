#include "ftp-adapter/lftp_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ftp-adapter/address.h"
#include "ftp-adapter/client_run.h"
#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/report.h"
#include "ftp-adapter/run_settings.h"
#include "ftp-adapter/ssh_identities.h"
#include "ftp-adapter/tls_trust.h"
#include "ftp-adapter/trust_check.h"
#include "util/ftp_exit_status.h"

namespace ostrel_ftp {
namespace {

std::string JoinedServers(const ParsedScript& script) {
  std::string text;
  for (const Command& c : script.commands)
    if (c.kind == CommandKind::Open)
      text += (text.empty() ? "" : ", ") + c.address.host + ":" + std::to_string(PortOf(c.address));
  return text.empty() ? "the server" : text;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A private file for lftp's transfer log, or "" when none can be made.
std::string NewTransferLog() {
  const std::string tmp = Env("TMPDIR");
  std::string pattern = (tmp.empty() ? std::string("/tmp") : tmp) + "/ostrel-ftp-log-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return "";
  close(fd);
  return pattern;
}

// Removes the CA bundle and the transfer log when the run is over, however it ends.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

}  // namespace

int RunWithLftp(const std::string& lftp, const ParsedScript& script, const Options& options,
                const std::string& pause) {
  const RunSettings settings = ReadRunSettings();
  LftpOptions lo;
  lo.quiet = options.quiet;
  lo.connectRetries = settings.connectRetries;
  lo.connectRetryDelay = settings.connectRetryDelay;
  lo.pauseCommand = pause;
  const SshIdentities identities = FindSshIdentities(Env("HOME"), PasswdHome());
  lo.sshKeys = identities.keys;
  lo.sshConfig = identities.config;
  TrustSettings trust;
  if (std::string error; !ReadTrustSettings(trust, error)) {
    Report("ostrel-ftp: %s; nothing was sent\n", error.c_str());
    return ostrel::kFtpBadScript;
  }
  lo.fingerprint = trust.sha1Exception;
  // ssh reads each file named; keys trusted through Ostrel sit in its own.
  for (const std::string& file : trust.knownFiles)
    lo.knownHosts += (lo.knownHosts.empty() ? "" : " ") + ("\"" + file + "\"");
  TempFile bundle;
  if (std::string ca = Env("OSTREL_TLS_CA_FILE"); !ca.empty()) {
    std::string error;
    bundle.path = MakeCaBundle(ca, error);
    if (bundle.path.empty()) {
      Report("ostrel-ftp: %s; nothing was sent\n", error.c_str());
      return ostrel::kFtpBadScript;
    }
    lo.caFile = bundle.path;
  }
  TempFile transferLog{NewTransferLog()};
  lo.transferLog = transferLog.path;
  LftpScript written = WriteLftp(script, lo);
  if (!written.error.empty()) {
    Report("ostrel-ftp: the script cannot be run with lftp: %s; nothing was sent\n",
           written.error.c_str());
    return ostrel::kFtpBadScript;
  }
  // Every server is checked before lftp starts, so that nothing, not even
  // the user's name, reaches one that is not trusted.
  for (const Command& c : script.commands) {
    if (c.kind != CommandKind::Open || c.address.scheme == Scheme::Plain) continue;
    std::string error;
    auto facts = CheckServer(c.address, trust, error);
    // The store's connection retries count here too: this is the run's
    // first connection to the server.
    for (int retry = 1, wait = settings.connectRetryDelay;
         !facts && retry <= settings.connectRetries; ++retry, wait = std::min(wait * 2, 300)) {
      Report("ostrel-ftp: %s:%d %s; trying again in %d s (retry %d of %d)\n",
             c.address.host.c_str(), PortOf(c.address), error.c_str(), wait, retry,
             settings.connectRetries);
      sleep(static_cast<unsigned>(wait));
      facts = CheckServer(c.address, trust, error);
    }
    if (!facts) {
      Report("ostrel-ftp: %s:%d %s; nothing was sent\n", c.address.host.c_str(), PortOf(c.address),
             error.c_str());
      return ostrel::kFtpFailed;
    }
    if (facts->state != TrustState::Trusted) {
      ReportUntrusted(*facts);
      return facts->hostKey ? ostrel::kFtpHostKeyNotKnown : ostrel::kFtpCertificateNotTrusted;
    }
    // lftp accepts exactly the certificate the pin matched, named by the
    // SHA-1 of the same bytes.
    if (!facts->hostKey && !trust.pin.empty()) lo.fingerprint = facts->certificate->sha1;
  }
  if (lo.fingerprint != trust.sha1Exception) written = WriteLftp(script, lo);
  RunRequest request;
  request.args = {lftp};
  request.steps = std::move(written.steps);
  request.hideReplies = options.quiet;
  request.lftp = true;
  request.verifySize = settings.verifySize;
  request.uploadTempName = settings.uploadTempName;
  request.connectRetries = settings.connectRetries;
  request.connectRetryDelay = settings.connectRetryDelay;
  request.transferLog = transferLog.path;
  // Every server the script opens is named, not only the SFTP ones.
  request.servers = JoinedServers(script);
  return RunClient(request);
}

}  // namespace ostrel_ftp
