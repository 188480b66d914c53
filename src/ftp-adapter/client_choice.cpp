#include "ftp-adapter/client_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace ostrel_ftp {
namespace {

bool Runnable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return Runnable(name) ? name : "";
  const char* env = std::getenv("PATH");
  std::stringstream path(env ? env : "/bin:/usr/bin");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (Runnable(candidate)) return candidate;
  }
  return "";
}

std::vector<std::string> ClientArguments(const std::string& client, const Options& o) {
  std::vector<std::string> args{client, "-v"};
  // The login lines of the script are turned into a "user" command, so the
  // client must not log in on its own (nor from ~/.netrc).
  args.push_back("-n");
  if (o.noPrompt) args.push_back("-i");
  if (o.debug) args.push_back("-d");
  if (o.noGlob) args.push_back("-g");
  return args;
}

}  // namespace ostrel_ftp
