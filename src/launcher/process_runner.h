// How the run pipeline starts the FTP client: one call that starts a command
// and waits for it. Tests of the pipeline put a stand-in in its place; the
// program uses ExecFileRunner over its TExecFile.
#pragma once

#include <optional>
#include <string>

#include "launcher/exec_file.h"

namespace ostrel {

struct RunOutcome {
  bool started = false;           // false: the start failed, see errorCode
  int errorCode = 0;              // start error code (start_error.h) when not started
  std::optional<int> exitStatus;  // how the process ended, when it was waited for to the end
  bool timedOut = false;          // it ran past its time and was ended (see exitStatus)
  // Its terminal window was wanted but no terminal program is installed.
  bool terminalMissing = false;
  // After a failure: what ostrel-ftp said went wrong ("\r" between lines), or "".
  std::string failureText{};
  // After a run that ended well: what ostrel-ftp noted all the same, or "".
  std::string reportedText{};
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // A started process is still being waited for (another run must not start).
  virtual bool IsRunning() const = 0;
  // Starts commandLine + " " + parameters and waits until it ends.
  virtual RunOutcome Run(const std::string& commandLine, const std::string& parameters) = 0;
  // The title of the window the next Run opens; runners that open none ignore it.
  virtual void SetWindowTitle(const std::string& /*title*/) {}
  // "NAME=VALUE" settings the next Run's program gets in its environment.
  virtual void SetEnvironment(const std::vector<std::string>& /*assignments*/) {}
  // The same, ending the process once it has run timeOutSeconds (0: no
  // limit). A stand-in that cannot end anything simply runs.
  virtual RunOutcome RunWithTimeOut(const std::string& commandLine, const std::string& parameters,
                                    int timeOutSeconds) {
    (void)timeOutSeconds;
    return Run(commandLine, parameters);
  }
};

// Reported when a run's FTP program was ended for running past its time.
std::string RunTimeOutMessage(int seconds);

// Runs through a TExecFile, keeping its other settings (window style,
// priority, wait style, display).
class ExecFileRunner : public ProcessRunner {
 public:
  explicit ExecFileRunner(TExecFile& exec) : exec_(exec) {}
  bool IsRunning() const override { return exec_.IsRunning(); }
  RunOutcome Run(const std::string& commandLine, const std::string& parameters) override;
  void SetWindowTitle(const std::string& title) override { exec_.Title = title; }
  void SetEnvironment(const std::vector<std::string>& assignments) override {
    exec_.Environment = assignments;
  }
  RunOutcome RunWithTimeOut(const std::string& commandLine, const std::string& parameters,
                            int timeOutSeconds) override;

 private:
  TExecFile& exec_;
};

}  // namespace ostrel
