#include "ftp-adapter/lftp_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ftp-adapter/address.h"
#include "ftp-adapter/client_run.h"
#include "ftp-adapter/host_key.h"
#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/report.h"
#include "ftp-adapter/run_settings.h"
#include "ftp-adapter/ssh_identities.h"
#include "ftp-adapter/tls_trust.h"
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
                const std::string& pause, const std::string& tty) {
  const RunSettings settings = ReadRunSettings();
  LftpOptions lo;
  lo.quiet = options.quiet;
  lo.connectRetries = settings.connectRetries;
  lo.connectRetryDelay = settings.connectRetryDelay;
  lo.pauseCommand = pause;
  const std::string home = Env("HOME");
  lo.knownHosts = (home.empty() ? std::string(".") : home) + "/.ssh/known_hosts";
  const SshIdentities identities = FindSshIdentities(home, PasswdHome());
  lo.sshKeys = identities.keys;
  lo.sshConfig = identities.config;
  if (std::string fp = Env("OSTREL_TLS_FINGERPRINT"); !fp.empty()) {
    auto sha1 = Sha1Fingerprint(fp);
    if (!sha1) {
      Report(
          "ostrel-ftp: the certificate fingerprint \"%s\" (TlsFingerprint) is not a "
          "SHA-1 fingerprint (40 hex digits, as \"openssl x509 -noout -fingerprint "
          "-sha1\" prints it); nothing was sent\n",
          fp.c_str());
      return ostrel::kFtpBadScript;
    }
    lo.fingerprint = *sha1;
  }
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
  for (const Address& host : written.sftpHosts)
    if (CheckHostKey(host, lo.knownHosts, tty) == HostKeyCheck::Refused)
      return ostrel::kFtpHostKeyNotKnown;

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
