// What happens when Ostrel is told to stop (SIGTERM, SIGINT, SIGHUP) while a
// run may have a password on disk: the FTP program that is being waited for
// is ended with its process group, the files registered here are wiped, and
// the program exits with 128 + the signal. All of it happens inside the
// handler with async-signal-safe calls, so it works wherever the program
// was: writing the script, waiting for the client, or showing a dialog.
#pragma once

#include <sys/types.h>

#include <string>

namespace ostrel {

// Installs the handler for SIGTERM, SIGINT and SIGHUP. Programs call it once
// at start; signals that were ignored when the program started (nohup) stay
// ignored.
void InstallStopSignalHandlers();

// Registers a file to wipe on a stop: the file now at path (device and inode
// are taken now, so a file put in its place later is never touched). A slot
// number for ForgetSecretFile, or -1 when the file is missing or the table is
// full.
int RegisterSecretFile(const std::string& path);
// The file was wiped or handed over; a stop leaves it alone. -1 is ignored.
void ForgetSecretFile(int slot);

// The program being waited for: a stop ends it (with its process group when
// group is set) before the files are wiped.
void SetRunningProcess(pid_t pid, bool group);
void ClearRunningProcess();

}  // namespace ostrel
