// The last result of each job, as the main window's job list shows it: the
// newest record that ran the job on its FTP ID in its direction. TestOnly
// runs moved nothing and do not count.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

enum class JobResult { NeverRun, Ok, Failed };

struct LastJobRun {
  JobResult result = JobResult::NeverRun;
  std::string started;  // as the record has it
  std::string reason;
};

class JobResults {
 public:
  // records: oldest first, as the run log holds them.
  explicit JobResults(const std::vector<RunRecord>& records);

  // direction: "upload" or "download".
  LastJobRun Of(const std::string& ftpId, const std::string& direction,
                const std::string& job) const;

  // The tooltip of a job in the list: when it last ran and how.
  static std::string Tip(const LastJobRun& last);

 private:
  std::map<std::string, LastJobRun> last_;
};

}  // namespace ostrel
