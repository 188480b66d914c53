// The programs a schedule is handed to: systemd-analyze to check a calendar,
// systemctl --user to load and start the timer, crontab where cron runs the
// user's jobs. Behind an interface so that the rules run in tests without
// a user manager or a crontab of the tester's.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

struct ToolRun {
  bool started = false;  // false when the program could not be run at all
  int status = -1;       // its exit status (128 + signal when killed)
  std::string out;       // what it wrote to stdout
  std::string err;       // and to stderr
};

class SchedulerTools {
 public:
  virtual ~SchedulerTools() = default;
  // Runs argv[0], found on $PATH, with argv, input on its stdin; waits for it.
  virtual ToolRun Run(const std::vector<std::string>& argv, const std::string& input = {}) = 0;
  // Whether program is on $PATH.
  virtual bool Has(const std::string& program) = 0;
};

// The reason a tool gives for a refusal: the last line of printed that is not
// blank, trimmed.
std::string ToolReason(const std::string& printed);

// The real programs of this machine.
class SystemSchedulerTools : public SchedulerTools {
 public:
  ToolRun Run(const std::vector<std::string>& argv, const std::string& input = {}) override;
  bool Has(const std::string& program) override;
};

}  // namespace ostrel
