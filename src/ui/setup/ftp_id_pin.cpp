#include "ui/setup/ftp_id_pin.h"

#include "platform/own_known_hosts.h"
#include "store/certificate_pins.h"
#include "store/store_routines.h"
#include "util/strbox.h"

namespace ostrel {

std::string SshKnownHostsName(const std::string& address) {
  const std::string text = Trim(address);
  constexpr std::string_view kScheme = "sftp://";
  if (!StartsWithText(text, kScheme)) return "";
  std::string rest = text.substr(kScheme.size());
  // The path after the host plays no part in the name.
  if (const auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
  std::string host = rest, port;
  if (rest.starts_with('[')) {
    // [v6-address] or [v6-address]:port
    const auto close = rest.find(']');
    if (close == std::string::npos) return "";
    host = rest.substr(1, close - 1);
    if (close + 1 < rest.size() && rest[close + 1] == ':') port = rest.substr(close + 2);
  } else if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host.empty()) return "";
  // Strip leading zeros as a port number would: "022" is port 22.
  const int number =
      !port.empty() && port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 5
          ? std::stoi(port)
          : 22;
  return number == 22 ? host : "[" + host + "]:" + std::to_string(number);
}

FtpIdPin FindPin(const TIniFile& store, const std::string& ftpId,
                 const std::string& knownHostsFile) {
  // A blank ID gets the default pin: kind None with an empty caption.
  if (Trim(ftpId).empty()) return {};
  if (const auto pin = store.Find(kCertificatePinsSection, ftpId); pin && !pin->empty())
    return {PinKind::Certificate, "Trusted certificate (SHA-256):\n" + *pin, ""};
  // The address comes from the store's "Addr" section, keyed by the ID.
  const std::string name = SshKnownHostsName(store.ReadString("Addr", ftpId, ""));
  if (!name.empty())
    if (const std::string key = KnownHostKey(knownHostsFile, name); !key.empty())
      return {PinKind::HostKey, "Trusted host key of " + name + ":\n" + key, name};
  return {PinKind::None, "Nothing trusted for this FTP ID yet.", ""};
}

bool ForgetPin(TIniFile& store, const std::string& ftpId, const FtpIdPin& pin,
               const std::string& knownHostsFile, std::string& error) {
  switch (pin.kind) {
    case PinKind::Certificate:
      DeleteKey(store, kCertificatePinsSection, ftpId, DeleteBy::Key);
      return true;
    case PinKind::HostKey:
      return ForgetHostKey(knownHostsFile, pin.sshName, error);
    case PinKind::None:
      break;
  }
  // Only a pin of kind None gets here; the error names the ID.
  error = "Nothing is trusted for " + ftpId + ".";
  return false;
}

}  // namespace ostrel
