/*
 * Adapts TExecFile to the ProcessRunner interface: each run writes the command, Wait and time
 * limit into the shared TExecFile, calls Execute, which returns only after the wait, and copies
 * its results into a RunOutcome.
 */
#include "launcher/process_runner.h"

namespace ostrel {

std::string RunTimeOutMessage(int seconds) {
  return "The FTP program did not end within " + std::to_string(seconds) +
         " seconds (RunTimeOut) and was stopped.";
}

RunOutcome ExecFileRunner::Run(const std::string& commandLine, const std::string& parameters) {
  return RunWithTimeOut(commandLine, parameters, 0);
}

RunOutcome ExecFileRunner::RunWithTimeOut(const std::string& commandLine,
                                          const std::string& parameters, int timeOutSeconds) {
  exec_.CommandLine = commandLine;
  exec_.Parameters = parameters;
  exec_.Wait = true;
  exec_.TimeOutSeconds = timeOutSeconds;
  RunOutcome outcome;
  outcome.started = exec_.Execute();
  // Cleared at once so that a later Execute on the same TExecFile does not inherit this run's
  // limit.
  exec_.TimeOutSeconds = 0;
  outcome.terminalMissing = exec_.TerminalMissing();
  if (outcome.started) {
    outcome.exitStatus = exec_.ExitStatus();
    outcome.timedOut = exec_.TimedOut();
    outcome.failureText = exec_.FailureText();
    outcome.reportedText = exec_.ReportedText();
  } else {
    outcome.errorCode = exec_.ErrorCode();
  }
  return outcome;
}

}  // namespace ostrel
