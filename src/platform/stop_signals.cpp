#include "platform/stop_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/file_wipe.h"
#include "platform/process_stop.h"

namespace ostrel {
namespace {

// A run has the script and its work copy; the rest is room for other
// password files. Fixed storage: the handler may not allocate.
constexpr int kSlots = 8;

enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
  struct stat st;
  // Held open so that the inode stays ours: were it freed, a file made later
  // at the name could get the same number and be taken for ours.
  int fd = -1;
};

Slot slots[kSlots];
std::atomic<pid_t> runningPid{0};
std::atomic<bool> runningGroup{false};

void WriteErr(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnStopSignal(int sig) {
  const pid_t pid = runningPid.exchange(0);
  if (pid > 0) StopProcess(pid, runningGroup.load(), kStopGraceMs);
  for (Slot& slot : slots) {
    if (slot.state.load() == kReady) WipeOwnFile(slot.path, &slot.st);
  }
  char code[4] = {static_cast<char>('0' + sig / 10 % 10), static_cast<char>('0' + sig % 10), '\0'};
  WriteErr("ostrel: stopped by signal ");
  WriteErr(sig >= 10 ? code : code + 1);
  WriteErr(pid > 0 ? "; the FTP program was ended and the script wiped.\n"
                   : "; the script was wiped.\n");
  _exit(128 + sig);
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // One stop at a time: a second signal waits until the first has exited.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

int RegisterSecretFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].st = st;
    slots[i].fd = fd;
    slots[i].state.store(kReady);
    return i;
  }
  close(fd);
  return -1;
}

void ForgetSecretFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  int expected = kReady;
  if (!slots[slot].state.compare_exchange_strong(expected, kFilling)) return;
  close(slots[slot].fd);
  slots[slot].fd = -1;
  slots[slot].state.store(kFree);
}

void SetRunningProcess(pid_t pid, bool group) {
  runningGroup.store(group);
  runningPid.store(pid);
}

void ClearRunningProcess() { runningPid.store(0); }

}  // namespace ostrel
