#include "startup/password_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fd_io.h"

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
  if (stat(path.c_str(), &st) != 0) {
    error = "ostrel: cannot read the password file " + path + ": " + std::strerror(errno) + "\n";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "ostrel: the password file " + path + " is not a regular file\n";
    return std::nullopt;
  }
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    error = "ostrel: permissions " + std::string(mode) + " for the password file " + path +
            " are too open: other users may read it. It is not used; make it readable by "
            "its owner only: chmod 600 " + path + "\n";
    return std::nullopt;
  }
  std::string bytes;
  if (int err = ReadWhole(path, bytes); err != 0) {
    error = "ostrel: cannot read the password file " + path + ": " + std::strerror(err) + "\n";
    return std::nullopt;
  }
  std::string password = bytes.substr(0, bytes.find('\n'));
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    error = "ostrel: the password file " + path + " has no password on its first line\n";
    return std::nullopt;
  }
  return password;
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
