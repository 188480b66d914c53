// `ostrel --trust=FTPID [--yes]`: shows the certificate or host key of the
// FTP ID's server (fetched without logging in) and, once the person agrees,
// trusts it for that FTP ID: a certificate's SHA-256 goes to the store, a
// host key to Ostrel's known_hosts. For a terminal, or with --yes for an
// administrator's script; needs no display.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

struct TrustRequest {
  std::string ftpId;
  bool yes = false;  // trust without asking
};

// Takes --trust=FTPID and --yes out of args: nullopt when there is no
// --trust, error set ("ostrel: ...\n") for one without an FTP ID or for a
// --yes without it.
std::optional<TrustRequest> TakeTrustOption(std::vector<std::string>& args, std::string& error);

struct TrustConsole {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool terminal;  // in is a person at a terminal, who can be asked
};

// The adapter's "--probe" and "--accept-host-key" runs, the part that meets
// the server: a test puts its own in.
struct TrustProbe {
  virtual ~TrustProbe() = default;
  // "key=value" lines of the server's facts; empty when it could not be
  // reached (the adapter said why on standard error).
  virtual std::string Probe(const std::string& address, const std::vector<std::string>& env) = 0;
  virtual bool AcceptHostKey(const std::string& address, const std::string& fingerprint,
                             const std::vector<std::string>& env) = 0;
};

// The probe run by the adapter at path.
std::unique_ptr<TrustProbe> AdapterProbe(const std::string& path);

inline constexpr int kTrustPinned = 0;    // trusted now, or already
inline constexpr int kTrustRefused = 1;   // not trusted: refused, no answer, or it failed
inline constexpr int kTrustBadFtpId = 2;  // no such FTP ID, or nothing there to trust

// Shows the facts of the FTP ID's server, asks (unless request.yes) and
// trusts it; returns one of the statuses above.
int TrustServer(const TrustRequest& request, TIniFile& store, TrustProbe& probe,
                TrustConsole console);

}  // namespace ostrel
