// Which FTP client runs the script, and with which options: decided in this
// one place, from the parsed script and OSTREL_FTP_CLIENT.
#pragma once

#include <string>
#include <vector>

#include "ftp-adapter/script_parse.h"

namespace ostrel_ftp {

// The Windows client's options, as ostrel-ftp takes them.
struct Options {
  bool quiet = false;  // -v: no server replies shown
  bool noAutoLogin = false;
  bool noPrompt = false;
  bool debug = false;
  bool noGlob = false;
  std::string scriptFile;
  std::string host;
};

struct ClientChoice {
  std::string path;  // the client to run; empty when none can be
  bool lftp = false;
  std::string error;  // why there is none (exit 127)
};

// lftp when the script opens an address with an encrypted scheme (only lftp
// reaches those; an address never goes to a plain client that could not
// read it), or when named (OSTREL_FTP_CLIENT, "" for none) is lftp; else the
// client named, or the first of tnftp, ftp and inetutils-ftp on $PATH.
ClientChoice ChooseClient(const ParsedScript& script, const std::string& named);

// The path of name: as given when it has a '/', else the first runnable
// file of that name on $PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

// Whether client (OSTREL_FTP_CLIENT) names lftp, which then runs every script.
bool IsLftp(const std::string& client);

// A plain client's command line. The client always shows the server's
// replies, since the adapter reads their codes (with -v the adapter hides
// them itself), never logs in on its own, and never asks before each file of
// an mget or mput (it would read the script's next line as the answer).
std::vector<std::string> ClientArguments(const std::string& client, const Options& o);

}  // namespace ostrel_ftp
