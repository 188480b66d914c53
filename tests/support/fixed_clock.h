// A clock stopped at a given local time.
#pragma once

#include "util/clock.h"

namespace ostrel::test {

class FixedClock : public Clock {
 public:
  std::tm now{};
  FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    Set(year, month, day, hour, minute, second);
  }
  // Moves the clock to another local time.
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    now = std::tm{};
    now.tm_year = year - 1900;
    now.tm_mon = month - 1;
    now.tm_mday = day;
    now.tm_hour = hour;
    now.tm_min = minute;
    now.tm_sec = second;
    std::tm copy = now;
    timegm(&copy);  // fills in the weekday and day of the year
    now.tm_wday = copy.tm_wday;
    now.tm_yday = copy.tm_yday;
  }
  std::tm Now() const override { return now; }
};

}  // namespace ostrel::test
