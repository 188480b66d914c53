/*
 * Picks the FTP client program and builds a plain client's argument list. ChooseClient sends lftp
 * any script that opens a non-Plain scheme, and does the same when lftp is named. Otherwise it
 * takes the named client, or the first of tnftp, ftp and inetutils-ftp. Each is resolved by
 * FindOnPath, which accepts only regular files that may be executed.
 */
#include "ftp-adapter/client_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace ostrel_ftp {
namespace {

bool Runnable(const std::string& path) {
  struct stat st {};
  // S_ISREG rules out directories, whose search bit would also pass access(X_OK).
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool OpensEncrypted(const ParsedScript& script) {
  for (const Command& c : script.commands)
    if (c.kind == CommandKind::Open && c.address.scheme != Scheme::Plain) return true;
  return false;
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return Runnable(name) ? name : "";
  const char* env = std::getenv("PATH");
  // With PATH unset, only /bin and /usr/bin are searched.
  std::stringstream path(env ? env : "/bin:/usr/bin");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    // An empty PATH entry, as at the start of ":/usr/bin", stands for the current directory.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (Runnable(candidate)) return candidate;
  }
  return "";
}

bool IsLftp(const std::string& client) {
  return client == "lftp" || client.ends_with("/lftp");
}

ClientChoice ChooseClient(const ParsedScript& script, const std::string& named) {
  ClientChoice choice;
  if (OpensEncrypted(script) || IsLftp(named)) {
    choice.lftp = true;
    choice.path = FindOnPath(IsLftp(named) ? named : "lftp");
    if (choice.path.empty())
      choice.error =
          "encrypted transfers (ftpes://, ftps://, sftp://) need lftp; install it, e.g. "
          "\"apt install lftp\"";
    return choice;
  }
  if (!named.empty()) {
    choice.path = FindOnPath(named);
    if (choice.path.empty())
      choice.error = "the FTP client " + named + " (OSTREL_FTP_CLIENT) is not installed";
    return choice;
  }
  for (const char* name : {"tnftp", "ftp", "inetutils-ftp"}) {
    choice.path = FindOnPath(name);
    if (!choice.path.empty()) return choice;
  }
  choice.error =
      "no FTP client found on PATH (tnftp, ftp or inetutils-ftp); install one, e.g. \"apt "
      "install tnftp\", or name one in OSTREL_FTP_CLIENT";
  return choice;
}

std::vector<std::string> ClientArguments(const std::string& client, const Options& o) {
  std::vector<std::string> args{client, "-v", "-n", "-i"};
  if (o.debug) args.push_back("-d");
  if (o.noGlob) args.push_back("-g");
  return args;
}

}  // namespace ostrel_ftp
