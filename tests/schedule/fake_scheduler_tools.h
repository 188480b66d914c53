// The scheduler's programs as a test sets them up: which are installed,
// whether a user manager answers, and a crontab held in memory. The
// calendar check goes to the real systemd-analyze when it is installed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "schedule/scheduler_tools.h"

namespace ostrel::test {

class FakeSchedulerTools : public SchedulerTools {
 public:
  std::set<std::string> installed = {"systemctl", "crontab"};
  bool managerAnswers = false;
  int enableStatus = 0;  // what `systemctl --user enable` exits with
  bool hasCrontab = false;
  std::string crontab;         // the user's crontab while hasCrontab
  int crontabWriteStatus = 0;  // what `crontab -` exits with
  std::vector<std::vector<std::string>> calls;

  bool Has(const std::string& program) override {
    if (program == "systemd-analyze") return real_.Has(program);
    return installed.count(program) != 0;
  }

  ToolRun Run(const std::vector<std::string>& argv, const std::string& input = {}) override {
    calls.push_back(argv);
    if (argv[0] == "systemd-analyze") return real_.Run(argv, input);
    ToolRun run;
    run.started = installed.count(argv[0]) != 0;
    if (!run.started) return run;
    if (argv[0] == "systemctl") {
      if (!managerAnswers) {
        run.status = 1;
        run.err = "Failed to connect to bus: No medium found\n";
      } else {
        run.status = argv.size() > 2 && argv[2] == "enable" ? enableStatus : 0;
        if (run.status != 0) run.err = "Failed to enable unit: Access denied\n";
      }
      return run;
    }
    if (argv[0] == "crontab" && argv[1] == "-l") {
      run.status = hasCrontab ? 0 : 1;
      if (hasCrontab)
        run.out = crontab;
      else
        run.err = "no crontab for tester\n";
    } else if (argv[0] == "crontab" && argv[1] == "-") {
      run.status = crontabWriteStatus;
      if (run.status == 0) {
        crontab = input;
        hasCrontab = true;
      } else {
        run.err = "errors in crontab file, can't install.\n";
      }
    }
    return run;
  }

  // The systemctl calls made, each as "ARG ARG ...".
  std::vector<std::string> SystemctlCalls() const {
    std::vector<std::string> lines;
    for (const auto& call : calls) {
      if (call[0] != "systemctl") continue;
      std::string line;
      for (std::size_t i = 1; i < call.size(); ++i) line += (i > 1 ? " " : "") + call[i];
      lines.push_back(line);
    }
    return lines;
  }

 private:
  SystemSchedulerTools real_;
};

}  // namespace ostrel::test
