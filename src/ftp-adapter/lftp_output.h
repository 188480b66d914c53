// What a line of lftp's output tells. lftp stops at the first failed command
// (cmd:fail-exit) and exits 1 whatever failed; its message says which kind of
// failure it was, and that decides the adapter's exit status.
#pragma once

#include <string>

namespace ostrel_ftp {

enum class LftpFailure {
  None,
  Login,
  NoTls,  // ftpes:// to a server that does not turn TLS on
  Certificate,
  HostKey,
  LocalFile,  // a local file a transfer cannot write ("get: x: /dir/x: No such ...")
  KeyLogin,   // an SFTP login with keys only that no key of the user passed
};

// The kind of failure line reports, None for every other line.
LftpFailure ClassifyLftpLine(const std::string& line);

// line with the password taken out of every URL in it: lftp's "pwd" and
// some of its messages show the session as "ftp://user:password@host/".
std::string WithoutUrlPassword(const std::string& line);

}  // namespace ostrel_ftp
