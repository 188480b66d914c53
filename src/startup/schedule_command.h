// `ostrel --schedule=CALENDAR /J=...`, `--schedules` and `--unschedule=NAME`:
// schedules handed to systemd or cron, made, listed and removed without a
// display and without running anything.
#pragma once

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "schedule/schedule_request.h"
#include "schedule/scheduler_tools.h"

namespace ostrel {

enum class ScheduleAction { Schedule, List, Remove };

struct ScheduleCommand {
  ScheduleAction action = ScheduleAction::List;
  std::string calendar;                // --schedule=
  std::string name;                    // --unschedule=
  std::optional<Scheduler> scheduler;  // --scheduler=, else the default
  std::vector<std::string> jobs;       // /J= values
  std::string userId;                  // /U=
  std::string storeFile;               // /I= as typed
  std::vector<std::string> aliases;    // /<Alias>=value as typed
  std::string passwordFile;            // --password-file= as typed
};

// What args ask for: nullopt when they ask for none of the three; error set
// ("ostrel: ...\n") when they ask wrongly: /P= (the unit would show the
// password), a parameter a scheduled run cannot take, no /J=, two actions.
std::optional<ScheduleCommand> ScheduleOption(const std::vector<std::string>& args,
                                              std::string& error);

// The store a run with storeFile as /I= would use, as an absolute path: the
// /I file (looked up on the search list when it has no folder), else the
// program's own ostrel.ini, followed to its UseIni file. "" with error set
// when a given /I file does not exist.
std::string ScheduledStore(const std::string& storeFile, const ProgramPaths& paths,
                           std::string& error);

// Does what command asks; returns the exit status (0, or 2 when refused).
int RunScheduleCommand(const ScheduleCommand& command, const ProgramPaths& paths,
                       SchedulerTools& tools, std::time_t now, std::ostream& out,
                       std::ostream& err);

}  // namespace ostrel
