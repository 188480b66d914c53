// Which FTP client runs the script, and with which options.
#pragma once

#include <string>
#include <vector>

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

// The path of name: as given when it has a '/', else the first runnable
// file of that name on $PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

// The client's command line. The client always shows the server's replies,
// since the adapter reads their codes; with -v the adapter hides them itself.
std::vector<std::string> ClientArguments(const std::string& client, const Options& o);

}  // namespace ostrel_ftp
