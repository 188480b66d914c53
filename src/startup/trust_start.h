// The start of `ostrel --trust=FTPID`: the store chosen as for a run (/I=),
// the adapter found next to this program, then the trust command itself.
#pragma once

#include <string>
#include <vector>

#include "platform/paths.h"
#include "startup/trust_command.h"

namespace ostrel {

// The exit status of the trust command; 2 also for a store named by /I=
// that is not there (a run would quietly take the default store instead,
// which is the wrong one to trust a server for).
int StartTrust(const std::vector<std::string>& args, const TrustRequest& request,
               const ProgramPaths& paths);

}  // namespace ostrel
