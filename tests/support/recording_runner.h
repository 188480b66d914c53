// Stands in for the FTP client: records each start and answers with a
// scripted outcome. The script named by a "-s:" parameter is read at the
// moment of the start, since the run wipes it right afterwards.
#pragma once

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/process_runner.h"

namespace ostrel::test {

class RecordingRunner : public ProcessRunner {
 public:
  struct Call {
    std::string program;
    std::string parameters;
    std::string script;  // the script file's content at the start ("" when unreadable)
    std::string title;   // the window title set for this start
    std::vector<std::string> environment;  // "NAME=VALUE" settings for this start
  };
  std::vector<Call> calls;
  RunOutcome outcome{true, 0, 0};
  // What the program shows, copied where $OSTREL_RUN_OUTPUT names as
  // ostrel-ftp copies it; "" copies nothing.
  std::string shows;
  // The facts of a server not trusted, written where $OSTREL_TRUST_REPORT
  // names as ostrel-ftp writes them; "" writes nothing.
  std::string trustFacts;
  // Outcomes of the next runs, in order, before `outcome` serves again.
  std::deque<RunOutcome> nextOutcomes;

  bool IsRunning() const override { return false; }
  void SetWindowTitle(const std::string& title) override { title_ = title; }
  void SetEnvironment(const std::vector<std::string>& assignments) override {
    environment_ = assignments;
  }
  RunOutcome Run(const std::string& commandLine, const std::string& parameters) override {
    Call call{commandLine, parameters, "", title_, environment_};
    if (parameters.compare(0, 3, "-s:") == 0) {
      std::ifstream in(parameters.substr(3), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      call.script = text.str();
    }
    calls.push_back(call);
    const std::string kOutput = "OSTREL_RUN_OUTPUT=";
    const std::string kTrust = "OSTREL_TRUST_REPORT=";
    for (const std::string& setting : environment_) {
      if (!shows.empty() && setting.compare(0, kOutput.size(), kOutput) == 0)
        std::ofstream(setting.substr(kOutput.size()), std::ios::binary) << shows;
      if (!trustFacts.empty() && setting.compare(0, kTrust.size(), kTrust) == 0)
        std::ofstream(setting.substr(kTrust.size()), std::ios::binary) << trustFacts;
    }
    if (!nextOutcomes.empty()) {
      const RunOutcome next = nextOutcomes.front();
      nextOutcomes.pop_front();
      return next;
    }
    return outcome;
  }

 private:
  std::string title_;
  std::vector<std::string> environment_;
};

}  // namespace ostrel::test
