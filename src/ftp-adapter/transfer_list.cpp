#include "ftp-adapter/transfer_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace ostrel_ftp {

void ListTransfer(bool upload, std::uint64_t bytes, double seconds, const std::string& name) {
  static const int fd = [] {
    const char* file = std::getenv("OSTREL_RUN_TRANSFERS");
    if (!file || !*file) return -1;
    return open(file, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  }();
  // A name with a tab or a line end would break the line apart; such a
  // file is left out of the list rather than misread.
  if (fd < 0 || name.find_first_of("\t\n\r") != std::string::npos) return;
  char head[96];
  std::snprintf(head, sizeof head, "%s\t%llu\t%.3f\t", upload ? "upload" : "download",
                static_cast<unsigned long long>(bytes), seconds);
  const std::string line = head + name + "\n";
  const ssize_t ignored = write(fd, line.data(), line.size());
  (void)ignored;
}

}  // namespace ostrel_ftp
