// The address an "open" line names: "host [port]" as the Windows client takes
// it, or "scheme://host[:port]" for the schemes ostrel-ftp knows. The scheme
// decides which client family can run the script: the plain clients speak
// only unencrypted FTP.
#pragma once

#include <optional>
#include <string>

namespace ostrel_ftp {

enum class Scheme {
  Plain,     // "host [port]" or ftp://
  Explicit,  // ftpes://: FTP that turns TLS on with AUTH TLS before the login
  Implicit,  // ftps://: FTP inside TLS from the first byte
  Sftp,      // sftp://: file transfer over SSH
};

struct Address {
  Scheme scheme = Scheme::Plain;
  std::string host;
  int port = 0;  // 0: the scheme's own port
};

// The address in text ("open"'s arguments, blanks trimmed). Empty with error
// set for an unknown scheme, a scheme without a host, a user or password
// (anything with "@": the error does not repeat the address then) or path
// inside the address, a host beginning with "-", or a port that is not a
// number from 1 to 65535, in either form.
std::optional<Address> ParseAddress(const std::string& text, std::string& error);

// The port actually used: the address's own, else the scheme's default.
int PortOf(const Address& address);

}  // namespace ostrel_ftp
