#include "ftp-adapter/lftp_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ftp-adapter/address.h"
#include "ftp-adapter/client_choice.h"
#include "ftp-adapter/client_run.h"
#include "ftp-adapter/client_start.h"
#include "ftp-adapter/host_key.h"
#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/tls_trust.h"
#include "util/ftp_exit_status.h"

namespace ostrel_ftp {

bool NeedsLftp(const std::vector<ScriptLine>& lines) {
  for (const ScriptLine& line : lines)
    if (line.role == LineRole::Open && IsEncryptedAddress(line.text.substr(5))) return true;
  return false;
}

bool IsLftp(const std::string& client) {
  return client == "lftp" || client.ends_with("/lftp");
}

namespace {

std::string JoinedServers(const std::vector<Address>& addresses, const std::string& fallback) {
  std::string text;
  for (const Address& a : addresses)
    text += (text.empty() ? "" : ", ") + a.host + ":" + std::to_string(PortOf(a));
  return text.empty() ? fallback : text;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Removes the CA bundle when the run is over, however it ends.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

}  // namespace

int RunWithLftp(const std::string& script, const Options& options, const std::string& pause,
                const std::string& tty) {
  const std::string lftp = FindOnPath("lftp");
  if (lftp.empty()) {
    std::fprintf(stderr,
                 "ostrel-ftp: encrypted transfers (ftpes://, ftps://, sftp://) need lftp; "
                 "install it, e.g. \"apt install lftp\"\n");
    return kNoClient;
  }
  LftpOptions lo;
  lo.noAutoLogin = options.noAutoLogin;
  lo.quiet = options.quiet;
  lo.host = options.host;
  lo.pauseCommand = pause;
  const std::string home = Env("HOME");
  lo.knownHosts = (home.empty() ? std::string(".") : home) + "/.ssh/known_hosts";
  if (std::string fp = Env("OSTREL_TLS_FINGERPRINT"); !fp.empty()) {
    auto sha1 = Sha1Fingerprint(fp);
    if (!sha1) {
      std::fprintf(stderr,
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
      std::fprintf(stderr, "ostrel-ftp: %s; nothing was sent\n", error.c_str());
      return ostrel::kFtpBadScript;
    }
    lo.caFile = bundle.path;
  }
  LftpScript translated = TranslateForLftp(script, lo);
  if (!translated.error.empty()) {
    std::fprintf(stderr, "ostrel-ftp: the script cannot be run with lftp: %s; nothing was sent\n",
                 translated.error.c_str());
    return ostrel::kFtpBadScript;
  }
  for (const Address& host : translated.sftpHosts)
    if (CheckHostKey(host, lo.knownHosts, tty) == HostKeyCheck::Refused)
      return ostrel::kFtpHostKeyNotKnown;

  RunRequest request;
  request.args = {lftp};
  for (const std::string& line : translated.lines) request.script.push_back({line});
  request.hideReplies = options.quiet;
  request.lftp = true;
  // Every server the script opens is named, not only the SFTP ones.
  std::vector<Address> all;
  std::string ignored;
  for (const ScriptLine& line : FilterScript(script, {options.noAutoLogin, options.host, ""}))
    if (line.role == LineRole::Open)
      if (auto a = ParseAddress(line.text.substr(5), ignored)) all.push_back(*a);
  request.servers = JoinedServers(all, "the server");
  return RunClient(request);
}

}  // namespace ostrel_ftp
