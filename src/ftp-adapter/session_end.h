// Ending everything a run started. The client runs in a session of its own;
// what it starts stays in that session even when it makes a process group of
// its own (lftp does for each "!" command), so the session is what ends.
#pragma once

#include <sys/types.h>

namespace ostrel_ftp {

// Ends every process of session (whose leader is the client): SIGTERM, and
// SIGKILL for what is still there a second later. Returns once none is left
// (or after three seconds).
void EndSession(pid_t session);

// Starts a small keeper process that ends session when the adapter ends
// without a word, however it ends (even by SIGKILL, when the adapter can do
// nothing itself): it waits on a pipe that only the adapter holds. A byte
// written to keeperPipe before it is closed lets the session be. Returns the
// keeper's process id, or -1.
pid_t StartKeeper(pid_t session, int& keeperPipe);

}  // namespace ostrel_ftp
