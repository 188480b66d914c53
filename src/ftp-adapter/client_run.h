// Runs the FTP client on a script. The client gets the script's lines through
// a pipe, and its standard output and error pass through to the adapter's own,
// line by line, while the adapter reads them for the outcome (client_output.h).
// After an "open" and after a login it feeds nothing more until the client's
// output has told whether they worked; when they did not, the rest of the
// script is never sent.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/script_filter.h"

namespace ostrel_ftp {

struct RunRequest {
  std::vector<std::string> args;  // the client's path and options
  std::vector<ScriptLine> script;
  bool hideReplies = false;  // -v: server replies from 100 to 399 are not shown
  // The client is lftp: it reports failures in words, not reply codes, and
  // ends itself at the first one; the adapter names the servers (servers:
  // "host:port, ...") when a login, certificate or host key was refused.
  bool lftp = false;
  std::string servers;
};

// Seconds the adapter waits for the outcome of an "open" or a login before it
// stops the client.
constexpr int kAnswerSeconds = 120;

// Runs the client to its end and returns the adapter's exit status
// (util/ftp_exit_status.h): 128 + N when the adapter got signal N (SIGINT,
// SIGTERM, SIGHUP; the client's session gets SIGTERM); 4 when the server
// refused the login, and with lftp 5 for a certificate and 6 for a host key
// that failed verification; else the client's status when it is not 0
// (128 + N when a signal ended it); else 1 when a connection failed, the
// client gave no answer in time, or a failure showed in its output; else 0.
// 127 when the client cannot be started, with a message on standard error.
int RunClient(const RunRequest& request);

}  // namespace ostrel_ftp
