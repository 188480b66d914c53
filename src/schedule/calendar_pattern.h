// A calendar expression taken apart: which weekdays, years, months, days,
// hours, minutes and seconds it matches. Read both from what a person types
// and from systemd's normalized form, so that a schedule can be checked
// without systemd and said in cron's fields.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// One field: the values it matches, and how it was written (so that cron
// can be told "*/15" rather than a list of four).
struct CalendarField {
  bool any = true;          // "*"
  std::vector<int> values;  // sorted, when !any
  // The parts as written, for the cron form: start, end (inclusive), step.
  struct Part {
    int from = 0;
    int to = 0;
    int step = 1;
  };
  std::vector<Part> parts;
  bool Matches(int value) const;
};

struct CalendarPattern {
  CalendarField weekdays;  // 1 = Monday .. 7 = Sunday
  CalendarField years, months, days, hours, minutes, seconds;
};

// Parses expression; nullopt with reason set when it is not one of the forms
// Ostrel reads.
std::optional<CalendarPattern> ParseCalendar(const std::string& expression, std::string& reason);

// The expression in systemd's normalized form ("Mon..Fri *-*-* 06:30:00").
std::string NormalizedCalendar(const CalendarPattern& pattern);

}  // namespace ostrel

#include <ctime>

namespace ostrel {

// The next count local times after now that pattern matches, earliest first;
// fewer when it matches no more within thirty years.
std::vector<std::time_t> NextElapses(const CalendarPattern& pattern, std::time_t now, int count);

// "Mon 2026-12-14 06:30:00 UTC", as systemd writes a time: local time with
// the zone's abbreviation.
std::string ElapseText(std::time_t when);

}  // namespace ostrel
