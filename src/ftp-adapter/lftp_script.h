// Turns a script written for the Windows command-line FTP client into
// commands for lftp, which speaks the encrypted protocols (FTP over TLS and
// SFTP). The whole script is translated before lftp starts, so that a line
// lftp cannot run the same way stops the run before anything reaches a
// server. lftp stops at the first command that fails (cmd:fail-exit), so
// nothing after a failed login or transfer runs.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/address.h"

namespace ostrel_ftp {

struct LftpOptions {
  bool noAutoLogin = false;  // -n: the script logs in with "user"
  bool quiet = false;        // -v: lftp does not tell what each command did
  std::string host;          // named on the command line: opened first
  // What a "!pause" line becomes (a local command, with its "!"), or empty
  // to drop it.
  std::string pauseCommand;
  // Trust, besides the system's: a CA bundle file for lftp (the system's
  // certificates and the store's own CA together) and a certificate's SHA-1
  // fingerprint ("AB:CD:..."), either may be empty.
  std::string caFile;
  std::string fingerprint;
  // The known_hosts file ssh checks SFTP servers against.
  std::string knownHosts;
};

struct LftpScript {
  std::vector<std::string> lines;  // lftp commands, without line ends
  std::vector<Address> sftpHosts;  // every SFTP server the script opens
  // Set when a line cannot be translated: "line N: TEXT: why". The lines
  // are then incomplete and must not be run.
  std::string error;
};

LftpScript TranslateForLftp(const std::string& script, const LftpOptions& options);

// The translations in words, for --help and the help page.
const char* LftpTranslationTable();

// text as one argument for lftp's command parser: in double quotes, with
// backslash before a double quote or a backslash. Inside them ; & | > # and
// blanks lose their meaning; glob characters keep theirs for mget and mput.
std::string LftpArgument(const std::string& text);

// The arguments of a Windows client command line: blanks separate them, and
// double quotes group blanks into one ("my file.txt").
std::vector<std::string> SplitArguments(const std::string& text);

}  // namespace ostrel_ftp
