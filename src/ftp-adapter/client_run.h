// Runs the FTP client on a script. The client gets the script through a
// pipe, each command followed by commands that mark its end on both of the
// client's outputs (for the plain clients "help" for a command that does not
// exist and an "lcd" into a folder that cannot exist, whose answers come once
// everything before them is done; for lftp an "echo"). Its standard output
// and error pass through to the adapter's own, line by line, while the
// adapter reads them for the outcome of each command (client_output.h).
// Commands whose outcome decides nothing (puts, gets, the adapter's size
// checks, most server commands) go to the plain clients one after another
// without waiting; an "open", a login, lftp's commands and anything whose
// outcome decides what comes next wait for their answer before more is sent.
// After a failed connection, login or change of folder the rest of the
// script is never sent.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/steps.h"

namespace ostrel_ftp {

struct RunRequest {
  std::vector<std::string> args;  // the client's path and options
  std::vector<Step> steps;
  bool hideReplies = false;  // -v: server replies from 100 to 399 are not shown
  // The client is lftp: it reports failures in words, not reply codes, and
  // ends itself at the first one; the adapter names the servers (servers:
  // "host:port, ...") when a login, certificate or host key was refused.
  bool lftp = false;
  std::string servers;
  // After each binary transfer the adapter asks the server for each file's
  // size (size_check.h); a difference fails the run.
  bool verifySize = true;
  // lftp's transfer log (LftpOptions::transferLog), read after each
  // transfer for the files it moved.
  std::string transferLog;
  // put and mput go to "NAME.ostrel-part" and are renamed to NAME once the
  // bytes are there (and, with verifySize, checked): a job that picks up
  // NAME never finds half of it. mput goes file by file.
  bool uploadTempName = false;
  // An "open" that did not connect is tried again this many times, after
  // connectRetryDelay seconds, doubling each time up to 300. Only the
  // connection: nothing has been sent then. A refused login never is.
  int connectRetries = 0;
  int connectRetryDelay = 10;
};

// The suffix of the temporary name an upload goes to.
constexpr const char* kPartSuffix = ".ostrel-part";

// Seconds the adapter waits for the outcome of an "open" or a login before it
// stops the client.
constexpr int kAnswerSeconds = 120;

// Seconds lftp has to end after it reported a local file it cannot write:
// it sometimes waits for a reply that never comes instead.
constexpr int kLftpEndSeconds = 5;

// Runs the client to its end and returns the adapter's exit status
// (util/ftp_exit_status.h): 128 + N when the adapter got signal N (SIGINT,
// SIGTERM, SIGHUP); 4 when the server refused the login, and with lftp 5 for
// a certificate and 6 for a host key that failed verification; else the
// client's status when it is not 0 (128 + N when a signal ended it); else 1
// when a connection failed, the client gave no answer in time, or a failure
// showed in its output; else 0. 127 when the client cannot be started, with a
// message on standard error. When the run is stopped (a signal, a time-out,
// or the adapter killed), whatever the client started ends with it
// (session_end.h).
int RunClient(const RunRequest& request);

}  // namespace ostrel_ftp
