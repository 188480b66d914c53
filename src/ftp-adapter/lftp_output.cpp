#include "ftp-adapter/lftp_output.h"

namespace ostrel_ftp {

namespace {

// The errors of a local file that a transfer cannot create or write, as
// strerror words them.
const char* const kLocalErrors[] = {
    ": No such file or directory", ": Permission denied",     ": Not a directory",
    ": Is a directory",            ": Read-only file system", ": No space left on device",
    ": Disk quota exceeded",       ": File too large",
};

}  // namespace

LftpFailure ClassifyLftpLine(const std::string& line) {
  // "cd: Login failed: ftp:ssl-force is set and server does not support or
  // allow SSL": no login was tried.
  if (line.find("server does not support or allow SSL") != std::string::npos)
    return LftpFailure::NoTls;
  if (line.find("Login failed") != std::string::npos) return LftpFailure::Login;
  // ssh's words when it may ask nothing and no key was accepted: "user@host:
  // Permission denied (publickey,password)."
  if (line.find(": Permission denied (publickey") != std::string::npos)
    return LftpFailure::KeyLogin;
  if (line.find("Certificate verification:") != std::string::npos)
    return LftpFailure::Certificate;
  // ssh's own words when a host key is unknown or changed; lftp passes them on.
  if (line.find("Host key verification failed") != std::string::npos)
    return LftpFailure::HostKey;
  // "get: down.txt: /missing/x: No such file or directory": the transfer's
  // name, the remote file, the local one, the error. A server's refusal reads
  // "get: Access failed: 550 ...".
  for (const char* verb : {"get: ", "mget: ", "put: ", "mput: "}) {
    if (!line.starts_with(verb) || line.find("Access failed") != std::string::npos) continue;
    for (const char* error : kLocalErrors)
      if (line.ends_with(error)) return LftpFailure::LocalFile;
  }
  return LftpFailure::None;
}

std::string WithoutUrlPassword(const std::string& line) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = line.find("://", from)) != std::string::npos;) {
    const size_t start = at + 3;
    // The user part ends at the last "@" before the path; lftp writes "/"
    // and blanks inside a user or password as %2F and %20.
    size_t end = line.find_first_of("/ \t", start);
    if (end == std::string::npos) end = line.size();
    const size_t atSign = line.rfind('@', end == 0 ? 0 : end - 1);
    const size_t colon = line.find(':', start);
    out.append(line, from, start - from);
    if (atSign != std::string::npos && atSign >= start && colon < atSign) {
      out.append(line, start, colon - start);
      from = atSign;
    } else {
      from = start;
    }
  }
  out.append(line, from);
  return out;
}

}  // namespace ostrel_ftp
