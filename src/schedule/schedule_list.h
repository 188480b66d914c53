// Ostrel's schedules as they are on disk (units in the user's unit folder,
// marked lines in the crontab): listed with their last run, and removed.
#pragma once

#include <string>
#include <vector>

#include "record/run_record.h"
#include "schedule/schedule_request.h"

namespace ostrel {

struct ScheduleEntry {
  std::string name;  // "ostrel-up-site"
  Scheduler scheduler = Scheduler::Systemd;
  std::string calendar;            // OnCalendar=, or the cron fields
  std::string nextRun;             // when the manager knows it, else ""
  bool active = false;             // the timer is loaded by a user manager
  std::string passwordFile;        // --password-file's path, when given
  std::vector<std::string> jobs;   // the /J= values
  std::string ftpId;               // "" when the jobs do not name one
  std::string userId;              // the /U= value
  std::string store;               // the store's absolute path
  bool storeMissing = false;       // the store file is gone
  bool jobsMissing = false;        // a job is no longer in the store
  std::string lastOutcome;         // "ok", "failed"..., "" when never run
  std::string lastStarted;         // the last run's start, as recorded
  std::vector<std::string> files;  // the unit files, for systemd
};

// Every schedule of context's unit folder and of the user's crontab, by
// name; last runs from records (oldest first, as the run log holds them).
std::vector<ScheduleEntry> ListSchedules(ScheduleContext& context,
                                         const std::vector<RunRecord>& records);

// The names in use: unit files "ostrel-*.timer"/".service" of the unit
// folder and the marked lines of the user's crontab.
std::vector<std::string> ScheduleNames(ScheduleContext& context);

// The list as `ostrel --schedules` prints it.
std::string ScheduleListText(const std::vector<ScheduleEntry>& entries);

struct RemoveResult {
  bool found = false;
  bool ok = false;
  std::string text;   // what was done
  std::string error;  // why not, when !ok
};

// Stops and disables the timer when a user manager answers, removes both
// units (or the crontab line). The name may leave out its "ostrel-".
// Unknown names are not found.
RemoveResult RemoveSchedule(const std::string& name, ScheduleContext& context);

}  // namespace ostrel
