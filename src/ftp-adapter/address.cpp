/*
 * Turns the text of an "open" line into an Address and gives the port to use. ParseAddress trims
 * the text and refuses any "@". It then splits on "://". Without it, the text is a host with an
 * optional port as a second word. With it, the scheme name picks a Scheme from kSchemes, and the
 * rest is host[:port] or [IPv6]:port. Both forms check the port through PortNumber, and PortOf
 * supplies the scheme's default when the parsed port is 0.
 */
#include "ftp-adapter/address.h"

#include <cctype>

#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

// Strips blanks and tabs at both ends; empty or all-blank text gives "", and "  a b\t" gives "a
// b".
std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::optional<int> PortNumber(const std::string& text) {
  // Allowing at most five digits keeps std::stoi from overflowing; the range check then rejects
  // "0" and "70000".
  if (text.empty() || text.size() > 5) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

struct SchemeName {
  const char* name;
  Scheme scheme;
};
const SchemeName kSchemes[] = {{"ftp", Scheme::Plain},
                               {"ftpes", Scheme::Explicit},
                               {"ftps", Scheme::Implicit},
                               {"sftp", Scheme::Sftp}};

}  // namespace

std::optional<Address> ParseAddress(const std::string& raw, std::string& error) {
  const std::string text = Trimmed(raw);
  Address address;
  // "user:password@host" would reach a client that does not read it as a
  // login, and that may print it ("Can't lookup `...'"); nor is it repeated
  // here.
  if (text.find('@') != std::string::npos) {
    error = "an address holds no user or password (the login lines after \"open\" give "
            "them); the address is not repeated here";
    return std::nullopt;
  }
  // Without "://", the text is in the host-then-port-word form; everything with a scheme goes to
  // the branch after this block.
  const size_t colons = text.find("://");
  if (colons == std::string::npos) {
    // The Windows client's form: host, then the port as a second word.
    size_t blank = text.find_first_of(" \t");
    address.host = text.substr(0, blank);
    if (blank != std::string::npos) {
      const std::string rest = Trimmed(text.substr(blank));
      auto port = PortNumber(rest);
      if (!port) {
        error = "\"" + rest + "\" is not a port number (1 to 65535)";
        return std::nullopt;
      }
      address.port = *port;
    }
    if (address.host.empty()) {
      error = "no host named";
      return std::nullopt;
    }
    if (address.host[0] == '-') {
      error = "a host name does not begin with \"-\"";
      return std::nullopt;
    }
    return address;
  }

  const std::string name = Lower(text.substr(0, colons));
  bool known = false;
  // There is no break, but the names are distinct, so at most one matches; an unknown name leaves
  // known false.
  for (const SchemeName& s : kSchemes)
    if (name == s.name) {
      address.scheme = s.scheme;
      known = true;
    }
  if (!known) {
    error = "unknown scheme \"" + text.substr(0, colons) +
            "://\" (known: ftp://, ftpes://, ftps://, sftp://)";
    return std::nullopt;
  }
  std::string rest = text.substr(colons + 3);
  // A trailing slash is what people paste from a browser; anything after it,
  // or a user inside the address, would be silently ignored by one client
  // family and used by the other.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.find_first_of("/ \t") != std::string::npos) {
    error = "\"" + text +
            "\": an address is scheme://host[:port], without a folder or blanks "
            "(\"cd\" gives the folder)";
    return std::nullopt;
  }
  std::string portText;
  if (!rest.empty() && rest[0] == '[') {  // [IPv6 address]
    size_t close = rest.find(']');
    if (close == std::string::npos) {
      error = "\"" + text + "\": no closing ] after the IPv6 address";
      return std::nullopt;
    }
    address.host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') {
        error = "\"" + text + "\": a port follows the address after a colon";
        return std::nullopt;
      }
      portText = rest.substr(close + 2);
      if (portText.empty()) portText = "?";
    }
  } else {
    size_t colon = rest.find(':');
    address.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
      portText = rest.substr(colon + 1);
      if (portText.empty()) portText = "?";
    }
  }
  if (address.host.empty()) {
    error = "\"" + text + "\": no host named";
    return std::nullopt;
  }
  if (!portText.empty()) {
    auto port = PortNumber(portText);
    if (!port) {
      error = "\"" + text + "\": the port must be a number from 1 to 65535";
      return std::nullopt;
    }
    address.port = *port;
  }
  return address;
}

int PortOf(const Address& address) {
  if (address.port != 0) return address.port;
  switch (address.scheme) {
    case Scheme::Implicit:
      return 990;
    case Scheme::Sftp:
      return 22;
    default:
      return 21;
  }
}

}  // namespace ostrel_ftp
