// Ostrel's lines in a user's crontab. Each schedule is a marker comment and
// the entry below it; every other line of the crontab is the user's and is
// written back exactly as it was read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct MarkedCronEntry {
  std::string name;      // "ostrel-up-site"
  std::string calendar;  // the calendar the person gave, kept in the marker
  std::string line;      // the entry: five fields and the command
};

// "# ostrel-schedule ostrel-up-site: Mon..Fri 06:30"
std::string CronMarker(const std::string& name, const std::string& calendar);

// The schedules marked in crontab, in order.
std::vector<MarkedCronEntry> MarkedEntries(const std::string& crontab);

// crontab with the marked entry added at its end (after a line break when
// the last line has none).
std::string CrontabWith(const std::string& crontab, const MarkedCronEntry& entry);

// crontab without name's marker and entry; nullopt when it holds no such
// schedule.
std::optional<std::string> CrontabWithout(const std::string& crontab, const std::string& name);

}  // namespace ostrel
