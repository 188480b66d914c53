// Ending a started program for good: SIGTERM first, so that it can close its
// connection and end its own children, then SIGKILL when it does not go in
// time. Uses only async-signal-safe calls: the stop-signal handler uses it.
#pragma once

#include <sys/types.h>

namespace ostrel {

// How long a program gets between SIGTERM and SIGKILL.
constexpr int kStopGraceMs = 2000;

// Signals pid (with group, its whole process group, whose leader it is),
// waits up to graceMs for it to end, then kills it, and reaps it. Its exit
// status: the exit code, or 128 + the signal that ended it; -1 when pid was
// not a child of ours to reap.
int StopProcess(pid_t pid, bool group, int graceMs);

}  // namespace ostrel
