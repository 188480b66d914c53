// The wall clock, injectable so that tests can fix the date.
#pragma once

#include <ctime>

namespace ostrel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local broken-down time of now.
  virtual std::tm Now() const = 0;
};

class SystemClock : public Clock {
 public:
  std::tm Now() const override;
};

}  // namespace ostrel
