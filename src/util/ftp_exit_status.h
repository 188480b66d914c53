// The exit statuses of ostrel-ftp that say why a run failed, shared by the
// adapter that sets them and by ostrel, which puts the reason into its
// message and log. Header only: ostrel-ftp links nothing of ours.
#pragma once

namespace ostrel {

constexpr int kFtpFailed = 1;        // a failed connection, transfer or command
constexpr int kFtpBadScript = 2;     // bad options, an unreadable script, a line
                                     // that cannot be run with the chosen client
constexpr int kFtpLoginRefused = 4;  // the server refused the user ID or password
constexpr int kFtpCertificateNotTrusted = 5;  // the server's TLS certificate failed
constexpr int kFtpHostKeyNotKnown = 6;        // an SFTP server's host key is unknown
                                              // or changed
constexpr int kFtpNoClient = 127;             // no FTP client installed

// The reason for status in a few words, or nullptr for a status without one
// of its own (the client's or a signal's).
inline const char* FtpExitReason(int status) {
  switch (status) {
    case kFtpFailed:
      return "a connection, transfer or command failed";
    case kFtpBadScript:
      return "the script could not be run (see the FTP program's message)";
    case kFtpLoginRefused:
      return "the server refused the login: check the user ID and the password";
    case kFtpCertificateNotTrusted:
      return "the server's certificate is not trusted, or has changed, and nothing was sent: "
             "check its SHA-256 fingerprint (in the FTP program's message) with the server's "
             "administrator, then trust it with ostrel --trust=FTPID";
    case kFtpHostKeyNotKnown:
      return "the SFTP server's host key is not known, or has changed, and nothing was sent: "
             "check its SHA-256 fingerprint (in the FTP program's message) with the server's "
             "administrator, then trust it with ostrel --trust=FTPID";
    case kFtpNoClient:
      return "no FTP client is installed";
    default:
      return nullptr;
  }
}

}  // namespace ostrel
