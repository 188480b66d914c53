/*
 * Reads this run's trust settings from the environment and checks one server against them.
 * Fingerprints are checked before anything is stored. CheckServer then chooses by scheme: SFTP
 * goes to the host-key check over the known-hosts files, plain FTP is refused at once, and any
 * other scheme fetches the certificate and hands it to DecideCertificate.
 */
#include "ftp-adapter/trust_check.h"

#include <cstdlib>

#include "ftp-adapter/certificate_probe.h"
#include "ftp-adapter/host_key.h"
#include "ftp-adapter/tls_trust.h"

namespace ostrel_ftp {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool ReadTrustSettings(TrustSettings& settings, std::string& error) {
  // A pin that is set but not a SHA-256 fingerprint stops the run instead of being ignored.
  if (const std::string pin = Env("OSTREL_TRUST_PIN"); !pin.empty()) {
    const auto sha256 = Sha256Fingerprint(pin);
    if (!sha256) {
      error = "the certificate pin \"" + pin + "\" is not a SHA-256 fingerprint (64 hex digits)";
      return false;
    }
    settings.pin = *sha256;
  }
  if (const std::string fp = Env("OSTREL_TLS_FINGERPRINT"); !fp.empty()) {
    const auto sha1 = Sha1Fingerprint(fp);
    if (!sha1) {
      error = "the certificate fingerprint \"" + fp +
              "\" (TlsFingerprint) is not a SHA-1 fingerprint (40 hex digits, as \"openssl x509 "
              "-noout -fingerprint -sha1\" prints it)";
      return false;
    }
    settings.sha1Exception = *sha1;
  }
  settings.caFile = Env("OSTREL_TLS_CA_FILE");
  // An empty HOME gives ".", so every path below is taken from the current folder.
  const std::string home = Env("HOME").empty() ? "." : Env("HOME");
  settings.ownKnownHosts = Env("OSTREL_KNOWN_HOSTS");
  if (settings.ownKnownHosts.empty()) {
    const std::string config = Env("XDG_CONFIG_HOME");
    // With neither variable set and HOME /home/u, this is /home/u/.config/ostrel/known_hosts.
    settings.ownKnownHosts = (config.empty() ? home + "/.config" : config) + "/ostrel/known_hosts";
  }
  // All three files are searched: the user's own, then Ostrel's, then the system's.
  settings.knownFiles = {home + "/.ssh/known_hosts", settings.ownKnownHosts,
                         "/etc/ssh/ssh_known_hosts"};
  return true;
}

std::optional<TrustFacts> CheckServer(const Address& address, const TrustSettings& settings,
                                      std::string& error) {
  if (address.scheme == Scheme::Sftp) return CheckHostKey(address, settings.knownFiles, error);
  if (address.scheme == Scheme::Plain) {
    error = "is plain FTP: it has no certificate or host key to trust";
    return std::nullopt;
  }
  // The certificate is fetched against caFile, and its facts carry whether a CA vouched for it.
  const auto certificate = FetchCertificate(address, settings.caFile, error);
  if (!certificate) return std::nullopt;
  return DecideCertificate(address, *certificate, settings.pin, settings.sha1Exception);
}

}  // namespace ostrel_ftp
