// The script for lftp, which speaks the encrypted protocols (FTP over TLS and
// SFTP), written from the parsed commands (script_parse.h). The whole script
// is written before lftp starts, so that a command lftp cannot run the same
// way stops the run before anything reaches a server. lftp stops at the first
// command that fails (cmd:fail-exit), so nothing after a failed login or
// transfer runs.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/address.h"
#include "ftp-adapter/script_parse.h"
#include "ftp-adapter/steps.h"

namespace ostrel_ftp {

struct LftpOptions {
  bool quiet = false;  // -v: lftp does not tell what each command did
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
  // For an SFTP login with an empty password, which is made with the user's
  // SSH keys: private keys and an ssh config file to name to ssh (empty when
  // ssh finds them by itself).
  std::vector<std::string> sshKeys;
  std::string sshConfig;
  // Where lftp logs each file it moves (xfer:log-file), read by the adapter
  // for the files' names and sizes; empty: lftp's own default.
  std::string transferLog;
  // Tries of a connection after the first, and the wait before the first
  // of them (doubling up to 300 s): lftp's own reconnection.
  int connectRetries = 0;
  int connectRetryDelay = 10;
};

struct LftpScript {
  std::vector<Step> steps;  // the settings first, then one step per command
  std::vector<Address> sftpHosts;  // every SFTP server the script opens
  // Set when a command cannot be written for lftp: "line N: why". The steps
  // are then incomplete and must not be run.
  std::string error;
};

LftpScript WriteLftp(const ParsedScript& script, const LftpOptions& options);

// text as one argument for lftp's command parser: in double quotes, with
// backslash before a double quote or a backslash. Inside them ; & | > # and
// blanks lose their meaning; glob characters keep theirs for mget and mput.
std::string LftpArgument(const std::string& text);

}  // namespace ostrel_ftp
