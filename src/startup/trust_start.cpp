/*
 * Starts the trust command outside a normal run. It builds the search list, checks that a store
 * named by /I= exists, and chooses the store the way a run does, with messages going to standard
 * error and nothing logged. It then finds the adapter program and hands the store and probe to
 * TrustServer with the process's standard streams. Failures before TrustServer are reported on
 * standard error with a trust status.
 */
#include "startup/trust_start.h"

#include <unistd.h>

#include <iostream>

#include "launcher/spawn.h"
#include "platform/file_writer.h"
#include "script/ftp_program.h"
#include "startup/search_list.h"
#include "startup/store_choice.h"
#include "store/session.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/message.h"
#include "util/unattended_dialogs.h"

namespace ostrel {
namespace {

// Writes nothing: the trust command's messages go to the terminal.
class NoLog : public LogAppender {
 public:
  void Append(const std::string&, const std::string&, const std::string&) override {}
};

// Prefers an executable adapter in the program's own directory, otherwise searches with
// FindProgram, whose error code is not looked at. Empty means not found.
std::string AdapterPath(const ProgramPaths& paths) {
  const std::string beside = WithSlash(paths.programDir) + kFtpAdapterName;
  if (access(beside.c_str(), X_OK) == 0) return beside;
  int err = 0;
  return FindProgram(kFtpAdapterName, err);
}

}  // namespace

int StartTrust(const std::vector<std::string>& args, const TrustRequest& request,
               const ProgramPaths& paths) {
  Session state;
  state.searchList = BuildSearchList(paths);
  if (const std::string named = ScanStoreParameter(args).storeFile; !named.empty()) {
    const std::string path =
        HasDirectoryPart(named) ? named : FindOnSearchList(named, state.searchList);
    if (path.empty() || !FileExists(path)) {
      std::cerr << "ostrel: the store " << named << " (/I=) does not exist\n";
      return kTrustBadFtpId;
    }
  }
  UnattendedDialogs dialogs;
  SystemClock clock;
  NoLog log;
  MessageHelper messages(dialogs, clock, log, &std::cerr);
  try {
    // Opens state.store. A store that exists but cannot be read throws FileIoError, reported here
    // as refused.
    ChooseStore(args, paths, state, messages);
  } catch (const FileIoError& e) {
    std::cerr << "ostrel: " << e.what() << "\n";
    return kTrustRefused;
  }
  const std::string adapter = AdapterPath(paths);
  if (adapter.empty()) {
    std::cerr << "ostrel: " << kFtpAdapterName << " is not installed\n";
    return kTrustRefused;
  }
  auto probe = AdapterProbe(adapter);
  // terminal is true only when standard input is a tty, so piped input without --yes is refused.
  return TrustServer(request, *state.store, *probe,
                     {std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1});
}

}  // namespace ostrel
