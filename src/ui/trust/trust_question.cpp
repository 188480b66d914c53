/*
 * Builds the trust dialog's content from a key=value facts file and carries out its "Trust and
 * run" choice. ReadTrustQuestion returns nothing for a file without a kind or fingerprint, or
 * whose state is trusted. Otherwise it chooses the wording by host key versus certificate and new
 * versus changed, and lists the facts in a fixed order. TrustAsShown sends a host key to the
 * probe, or pins a certificate fingerprint in the store and flushes it.
 */
#include "ui/trust/trust_question.h"

#include <fstream>
#include <map>

#include "store/certificate_pins.h"
#include "util/errors.h"

namespace ostrel {

std::optional<TrustQuestion> ReadTrustQuestion(const std::string& path, const std::string& ftpId,
                                               const std::string& address) {
  std::ifstream in(path);
  std::map<std::string, std::string> f;
  // Each line is split at its first '=', so a value may itself contain '='. Lines without '=' are
  // skipped, and a repeated key keeps its last value. An unreadable file gives an empty map and so
  // no question.
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      f[line.substr(0, eq)] = line.substr(eq + 1);
  if (!f.count("kind") || f["fingerprint"].empty() || f["state"] == "trusted") return std::nullopt;
  TrustQuestion q;
  q.ftpId = ftpId;
  q.address = address;
  // Any kind other than "host-key" is treated as a certificate.
  q.hostKey = f["kind"] == "host-key";
  q.changed = f["state"] == "changed";
  q.fingerprint = f["fingerprint"];
  const std::string what = q.hostKey ? "host key" : "certificate";
  if (q.changed) {
    q.caption = q.hostKey ? "Host key changed" : "Certificate changed";
    q.heading = "The server's " + what + " has changed";
  } else {
    q.caption = q.hostKey ? "Unknown host key" : "Certificate not trusted";
    q.heading = q.hostKey ? "The server's host key is not known yet"
                          : "The server's certificate is not trusted";
  }
  q.reason = f["reason"];
  // Only keys present in the file become rows, so absent facts are left out instead of shown
  // empty. The order of the calls below sets the order of the rows.
  auto row = [&](const char* label, const char* key) {
    if (const auto it = f.find(key); it != f.end()) q.facts.emplace_back(label, it->second);
  };
  q.facts.emplace_back("FTP ID", ftpId);
  // Built with operator[], so missing parts become empty: no host and port 21 give " port 21".
  q.facts.emplace_back("Server", f["host"] + " port " + f["port"]);
  row("Key type", "key-type");
  row("Subject", "subject");
  row("Issuer", "issuer");
  row("Valid from", "valid-from");
  row("Valid until", "valid-until");
  row("Name matches", "name-matches");
  if (q.changed) {
    row("Old SHA-256", "old-fingerprint");
    q.facts.emplace_back("New SHA-256", q.fingerprint);
  } else {
    q.facts.emplace_back("SHA-256", q.fingerprint);
  }
  return q;
}

bool TrustAsShown(const TrustQuestion& question, TIniFile& store, TrustProbe& probe,
                  std::string& error) {
  if (question.hostKey) {
    if (probe.AcceptHostKey(question.address, question.fingerprint, {})) return true;
    error =
        "The host key could not be trusted: the server no longer offers the key shown, or "
        "Ostrel's known_hosts file cannot be written.";
    return false;
  }
  try {
    // Only StoreWriteError is turned into an error text; any other exception propagates to the
    // caller.
    PinCertificate(store, question.ftpId, question.fingerprint);
    store.Flush();
    return true;
  } catch (const StoreWriteError& e) {
    error = std::string("The certificate could not be trusted: ") + e.what();
    return false;
  }
}

}  // namespace ostrel
