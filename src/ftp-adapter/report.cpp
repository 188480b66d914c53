#include "ftp-adapter/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ostrel_ftp {
namespace {

// Opened once, on the first line; -1 when no file is named or it cannot be
// opened (standard error still has every line).
int ReportFile() {
  static const int fd = [] {
    const char* name = std::getenv("OSTREL_REPORT_FILE");
    if (!name || !*name) return -1;
    return open(name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  }();
  return fd;
}

}  // namespace

void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, copy);
  va_end(copy);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  const int fd = ReportFile();
  // One write per line, so that the lines of the adapter's helpers (the
  // "--pause" child) cannot interleave within one.
  if (fd >= 0) {
    const ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
  }
}

}  // namespace ostrel_ftp
