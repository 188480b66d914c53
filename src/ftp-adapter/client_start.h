// Starting the FTP client: in a session of its own (no terminal to ask for
// passwords on), with its standard input, output and error on pipes, and
// ended by the kernel when the adapter ends, even by SIGKILL.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ostrel_ftp {

constexpr int kNoClient = 127;

// The adapter's ends of the client's pipes (close-on-exec).
struct ClientPipes {
  int input = -1;
  int output = -1;
  int errors = -1;
};

// Starts args[0] with args and returns its process id once it runs. When it
// cannot be started, prints why on standard error and returns -1.
pid_t StartClient(const std::vector<std::string>& args, ClientPipes& pipes);

}  // namespace ostrel_ftp
