// Calendar expressions as systemd timers take them (`daily`, `Mon..Fri 06:30`,
// `*:0/15`): checked before anything is written, with the next times they
// elapse so that a person sees what they asked for.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "schedule/scheduler_tools.h"

namespace ostrel {

struct CalendarCheck {
  bool ok = false;
  std::string normalized;  // "Mon..Fri *-*-* 06:30:00"
  std::string reason;      // why it is refused, when !ok
  // The next times it elapses after now, as "Mon 2026-12-14 06:30:00 UTC"
  // in local time; fewer than asked when it elapses no more.
  std::vector<std::string> nextElapses;
};

// Checks expression with `systemd-analyze calendar` where that program is,
// else with CheckCalendarHere.
CalendarCheck CheckCalendar(const std::string& expression, int iterations, SchedulerTools& tools,
                            std::time_t now);

// Ostrel's own reading of the common forms: the shorthands (minutely,
// hourly, daily, weekly, monthly, yearly/annually), an optional weekday list
// or range, an optional date (*-*-*, YYYY-MM-DD, with * and lists), and a
// time HH:MM[:SS] whose parts take *, lists, ranges and /steps.
CalendarCheck CheckCalendarHere(const std::string& expression, int iterations, std::time_t now);

// The five fields of a crontab line for a normalized calendar ("30 6 * * 1-5"),
// or nullopt with reason set when cron cannot say it (seconds other than 0,
// years, a step that does not start at the field's first value...).
std::optional<std::string> CronFields(const std::string& normalized, std::string& reason);

}  // namespace ostrel
