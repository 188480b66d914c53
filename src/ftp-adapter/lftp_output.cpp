#include "ftp-adapter/lftp_output.h"

namespace ostrel_ftp {

LftpFailure ClassifyLftpLine(const std::string& line) {
  if (line.find("Login failed") != std::string::npos) return LftpFailure::Login;
  if (line.find("Certificate verification:") != std::string::npos)
    return LftpFailure::Certificate;
  // ssh's own words when a host key is unknown or changed; lftp passes them on.
  if (line.find("Host key verification failed") != std::string::npos)
    return LftpFailure::HostKey;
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
