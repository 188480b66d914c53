#include "launcher/process_runner.h"

namespace ostrel {

RunOutcome ExecFileRunner::Run(const std::string& commandLine, const std::string& parameters) {
  exec_.CommandLine = commandLine;
  exec_.Parameters = parameters;
  exec_.Wait = true;
  RunOutcome outcome;
  outcome.started = exec_.Execute();
  if (outcome.started) {
    outcome.exitStatus = exec_.ExitStatus();
  } else {
    outcome.errorCode = exec_.ErrorCode();
  }
  return outcome;
}

}  // namespace ostrel
