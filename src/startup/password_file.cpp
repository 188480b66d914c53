#include "startup/password_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ostrel {
namespace {

constexpr std::string_view kOption = "--password-file=";

}  // namespace

std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& error) {
  struct stat st {};
  if (path.empty()) {
    error = "ostrel: --password-file= needs a file name\n";
    return std::nullopt;
  }
  const auto cannotRead = [&](int err) {
    error = "ostrel: cannot read the password file " + path + ": " + std::strerror(err) + "\n";
    return std::nullopt;
  };
  // Judged before it is opened (a FIFO would wait for a writer, a device may
  // act on being opened) and again on what was opened.
  if (stat(path.c_str(), &st) != 0) return cannotRead(errno);
  const int fd =
      S_ISREG(st.st_mode) ? open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
  if (S_ISREG(st.st_mode) && fd < 0) return cannotRead(errno);
  if (fd >= 0 && fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return cannotRead(err);
  }
  const auto refuse = [&](const std::string& why) {
    if (fd >= 0) close(fd);
    error = why;
    return std::nullopt;
  };
  if (fd < 0 || !S_ISREG(st.st_mode))
    return refuse("ostrel: the password file " + path + " is not a regular file\n");
  // Another user's file could be swapped for one of their choosing at any time.
  if (st.st_uid != geteuid())
    return refuse("ostrel: the password file " + path + " belongs to another user (uid " +
                  std::to_string(st.st_uid) +
                  "). It is not used; it must be a file of the user "
                  "who runs Ostrel\n");
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return refuse("ostrel: permissions " + std::string(mode) + " for the password file " + path +
                  " are too open: other users may read it. It is not used; make it readable by "
                  "its owner only: chmod 600 " +
                  path + "\n");
  }
  // The first line only, and no more of it than a password can be: a huge
  // or endless file must cost no memory.
  std::string line;
  char buf[512];
  bool ended = false;
  while (!ended && line.size() <= kMaxPasswordBytes + 1) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return cannotRead(err);
    }
    if (n == 0) break;
    const char* nl = static_cast<const char*>(std::memchr(buf, '\n', static_cast<size_t>(n)));
    line.append(buf, nl ? static_cast<size_t>(nl - buf) : static_cast<size_t>(n));
    ended = nl != nullptr;
  }
  close(fd);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxPasswordBytes)
    return refuse("ostrel: the first line of the password file " + path + " is longer than " +
                  std::to_string(kMaxPasswordBytes) + " bytes: it is not a password\n");
  // A line break would end the script's password line early and make the
  // rest a line of its own (an FTP or local command).
  if (line.find('\r') != std::string::npos)
    return refuse("ostrel: the first line of the password file " + path +
                  " holds a line break (CR); it is not used\n");
  if (line.empty())
    return refuse("ostrel: the password file " + path + " has no password on its first line\n");
  return line;
}

std::optional<std::string> TakePasswordFileOption(std::vector<std::string>& args,
                                                  std::string& error) {
  error.clear();
  std::optional<std::string> file;
  std::erase_if(args, [&](const std::string& arg) {
    if (arg.compare(0, kOption.size(), kOption) != 0) return false;
    file = arg.substr(kOption.size());
    return true;
  });
  if (!file) return std::nullopt;
  return ReadPasswordFile(*file, error);
}

}  // namespace ostrel
