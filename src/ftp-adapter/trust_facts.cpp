/*
 * Decides whether a TLS certificate is trusted and writes a server's trust facts in two forms:
 * key=value lines for a program and indented text for a person. ReportUntrusted joins them: it
 * writes the text line by line to standard error with the command that trusts the server, then the
 * lines to the file $OSTREL_TRUST_REPORT names. DecideCertificate fills only the certificate side
 * of the facts.
 */
#include "ftp-adapter/trust_facts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "ftp-adapter/report.h"

namespace ostrel_ftp {
namespace {

std::string Line(const std::string& key, const std::string& value) {
  std::string clean;
  // Line ends in a value become spaces, so no value can start a key line of its own.
  for (char c : value) clean += c == '\n' || c == '\r' ? ' ' : c;
  return key + "=" + clean + "\n";
}

const char* StateWord(TrustState state) {
  switch (state) {
    case TrustState::Trusted:
      return "trusted";
    case TrustState::Changed:
      return "changed";
    case TrustState::Unknown:
      // Unknown falls out of the switch to the "unknown" after it.
      break;
  }
  return "unknown";
}

}  // namespace

TrustFacts DecideCertificate(const Address& address, const CertificateFacts& certificate,
                             const std::string& pin, const std::string& sha1Exception) {
  TrustFacts facts;
  facts.host = address.host;
  facts.port = PortOf(address);
  facts.certificate = certificate;
  facts.fingerprint = certificate.sha256;
  // A set pin decides alone: a match is Trusted, and any other certificate is Changed with the pin
  // kept as the old fingerprint, whatever CA signed it.
  if (!pin.empty()) {
    if (pin == certificate.sha256) {
      facts.state = TrustState::Trusted;
    } else {
      // A CA's signature does not make up for it: the person trusted one
      // certificate, and another one is a reason to look again.
      facts.state = TrustState::Changed;
      facts.oldFingerprint = pin;
      facts.reason = "it is not the certificate trusted for this FTP ID";
    }
    return facts;
  }
  // Without a pin, a SHA-1 match trusts the certificate before the CA and name are looked at;
  // otherwise the reason names the first failing check, the CA before the name.
  if (!sha1Exception.empty() && sha1Exception == certificate.sha1) {
    facts.state = TrustState::Trusted;
  } else if (!certificate.caTrusted) {
    facts.reason = "no certificate authority this computer trusts vouches for it (" +
                   certificate.caProblem + ")";
  } else if (!certificate.nameMatches) {
    facts.reason = "it was issued for another name than " + address.host;
  } else {
    facts.state = TrustState::Trusted;
  }
  return facts;
}

std::string FactLines(const TrustFacts& facts) {
  std::string out = Line("kind", facts.hostKey ? "host-key" : "certificate");
  out += Line("host", facts.host) + Line("port", std::to_string(facts.port));
  out += Line("state", StateWord(facts.state)) + Line("reason", facts.reason);
  out += Line("fingerprint", facts.fingerprint);
  if (!facts.oldFingerprint.empty()) out += Line("old-fingerprint", facts.oldFingerprint);
  // A host key ends the lines with its type; the certificate lines follow only for certificate
  // facts.
  if (facts.hostKey) return out + Line("key-type", facts.keyType);
  if (const auto& c = facts.certificate) {
    out += Line("subject", c->subject) + Line("issuer", c->issuer);
    out += Line("valid-from", c->validFrom) + Line("valid-until", c->validUntil);
    out += Line("name-matches", c->nameMatches ? "yes" : "no");
  }
  return out;
}

std::string FactText(const TrustFacts& facts) {
  std::string out = "  Server: " + facts.host + " port " + std::to_string(facts.port) + "\n";
  if (facts.hostKey) {
    out += "  Host key type: " + facts.keyType + "\n";
  } else if (const auto& c = facts.certificate) {
    out += "  Subject: " + c->subject + "\n  Issuer: " + c->issuer + "\n";
    out += "  Valid from " + c->validFrom + " until " + c->validUntil + "\n";
    out += std::string("  Name matches: ") + (c->nameMatches ? "yes" : "no") + "\n";
  }
  if (!facts.oldFingerprint.empty())
    out += "  Old SHA-256 fingerprint: " + facts.oldFingerprint + "\n";
  // "New" comes before the fingerprint only when an old one is shown above it.
  out += std::string("  ") + (facts.oldFingerprint.empty() ? "" : "New ") +
         "SHA-256 fingerprint: " + facts.fingerprint + "\n";
  return out;
}

void ReportUntrusted(const TrustFacts& facts) {
  const std::string what = facts.hostKey ? "host key" : "certificate";
  const std::string server = facts.host + ":" + std::to_string(facts.port);
  std::string text;
  if (facts.state == TrustState::Changed) {
    text = facts.hostKey ? "The server's host key has changed (" + server + ")"
                         : "The server's certificate has changed (" + server + ")";
  } else {
    text = "the " + what + " of " + server + " is not trusted";
  }
  text += ": " + facts.reason + "; nothing was sent to it.\n" + FactText(facts);
  const char* command = std::getenv("OSTREL_TRUST_COMMAND");
  text += "after checking the fingerprint with the server's administrator, trust it with: " +
          std::string(command && *command ? command : "ostrel --trust=FTPID") + "\n";
  // Each line as the adapter's own, so that Ostrel's log keeps them all.
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    // text always ends in "\n", so each search finds one and the last line ends the loop.
    end = text.find('\n', at);
    Report("ostrel-ftp: %s\n", text.substr(at, end - at).c_str());
  }
  const char* file = std::getenv("OSTREL_TRUST_REPORT");
  if (!file || !*file) return;
  // O_TRUNC leaves only this run's facts in the file, and O_NOFOLLOW refuses a link as the file's
  // last part.
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string lines = FactLines(facts);
  const ssize_t ignored = write(fd, lines.data(), lines.size());
  (void)ignored;
  close(fd);
}

}  // namespace ostrel_ftp
