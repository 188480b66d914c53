/*
 * Supplies the real wall clock: the current time as local broken-down time.
 */
#include "util/clock.h"

namespace ostrel {

std::tm SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // The reentrant form writes into local rather than into a shared static buffer.
  localtime_r(&t, &local);
  return local;
}

}  // namespace ostrel
