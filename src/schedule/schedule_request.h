// A schedule: a calendar and the arguments of an unattended run (/J=, /U=,
// aliases) against one store, handed to systemd as a user timer and service,
// or to cron as one crontab line. Ostrel writes them; the scheduler runs them.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/file_writer.h"
#include "schedule/scheduler_tools.h"

namespace ostrel {

enum class Scheduler { Systemd, Cron };

// "systemd" or "cron".
const char* SchedulerWord(Scheduler scheduler);

// systemd while systemctl is installed, even when no user manager answers
// (the units are then written and the commands to load them printed); cron
// only where systemctl is missing and crontab is there.
Scheduler DefaultScheduler(SchedulerTools& tools);

struct ScheduleRequest {
  std::string calendar;              // as the person typed it
  std::vector<std::string> jobs;     // the /J= values, e.g. "Up|UpLoadSite"
  std::string userId;                // the /U= value, "" for none
  std::vector<std::string> aliases;  // "/<Alias>=value" arguments, as given
  std::string store;                 // the store's absolute path
  std::string program;               // the installed ostrel's absolute path
  std::string passwordFile;          // --password-file's absolute path, "" for none
  Scheduler scheduler = Scheduler::Systemd;
};

// Where schedules live and what they are handed to.
struct ScheduleContext {
  std::string unitDir;  // $XDG_CONFIG_HOME/systemd/user/ (ends in '/')
  SchedulerTools& tools;
  FileWriter& writer;
  std::time_t now = 0;
};

// The folder of the user's units: $XDG_CONFIG_HOME/systemd/user/, or
// ~/.config/systemd/user/ without that variable.
std::string UserUnitDir();

struct ScheduleResult {
  bool ok = false;
  int exitStatus = 0;              // 0, or 2 when refused or not written
  std::string name;                // "ostrel-up-site"
  std::vector<std::string> units;  // "ostrel-up-site.timer", "ostrel-up-site.service"
  std::vector<std::string> files;  // absolute paths written
  bool enabled = false;            // the user manager took the timer
  std::string nextElapse;          // when known
  std::string text;                // for the person: what was done, or what to run
  std::string error;               // why nothing was written, when !ok
};

// The schedule's name: "ostrel-" and a readable slug of its job and FTP ID,
// made unique against taken (names already in use).
std::string ScheduleName(const ScheduleRequest& request, const std::vector<std::string>& taken);

// The timer and service units' text for request under name.
std::string TimerUnitText(const ScheduleRequest& request, const std::string& name);
std::string ServiceUnitText(const ScheduleRequest& request, const std::string& name);

// The description both units carry: "Ostrel: upload job Up of FTP ID Site".
std::string ScheduleDescription(const ScheduleRequest& request);

// The arguments the scheduler starts: program, /R, /I=store, /U=, the
// aliases, the jobs and --password-file.
std::vector<std::string> ScheduledCommand(const ScheduleRequest& request);

// The request's refusal ("" when none): no jobs, a /P= among the aliases,
// a relative store or program, a control character in an argument.
std::string RequestFault(const ScheduleRequest& request);

// Checks the request (calendar, no secret, paths), then writes it for its
// scheduler; nothing is written when a check fails.
ScheduleResult WriteSchedule(const ScheduleRequest& request, ScheduleContext& context);

}  // namespace ostrel
