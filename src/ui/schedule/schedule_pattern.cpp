/*
 * Turns the Schedule dialog's patterns into calendar expressions and gives each pattern its
 * captions and starting value. ExpressionOf trims the typed value and checks it with SmallNumber
 * and AtTime. It then either builds the expression or returns an empty one with a sentence telling
 * the person what to type. Expression, the pattern for a calendar typed in full, yields neither,
 * so the dialog uses the typed text itself.
 */
#include "ui/schedule/schedule_pattern.h"

#include <cstdio>

#include "util/strbox.h"

namespace ostrel {

namespace {

// Digits only, one or two of them: "7", "07". Signs, spaces and "1e1" are
// not a time a person means.
bool SmallNumber(const std::string& text, int& value) {
  // More than two characters is refused before any digit is read, so "007" fails. value only means
  // something when this returns true.
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string TwoDigits(int n) {
  char out[3];
  // Pads to two digits, so 7 becomes "07". The three-character buffer holds two digits and the
  // terminator for the 0 to 59 values passed here.
  std::snprintf(out, sizeof out, "%02d", n);
  return out;
}

constexpr const char* kTimeProblem = "Give the time as HH:MM, from 00:00 to 23:59.";
constexpr const char* kMinuteProblem = "Give the minute past the hour, from 0 to 59.";
// A calendar counts minutes from each full hour: */45 runs at :00 and :45,
// fifteen minutes apart, so only steps that divide the hour are what they say.
constexpr const char* kStepProblem =
    "Give the minutes between runs as one of 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 or 30 "
    "(a calendar starts counting again at each full hour).";

PatternExpression AtTime(const std::string& prefix, const std::string& value) {
  // The hour may have one or two digits and the minute exactly two. "6:30" is taken as 06:30,
  // while "6:5", "24:00" and "0630" give kTimeProblem.
  const size_t colon = value.find(':');
  int hour = 0, minute = 0;
  if (colon == std::string::npos || !SmallNumber(value.substr(0, colon), hour) ||
      value.size() - colon - 1 != 2 || !SmallNumber(value.substr(colon + 1), minute) || hour > 23 ||
      minute > 59)
    return {"", kTimeProblem};
  // With the prefix "Mon..Fri " and the value "6:30", this gives "Mon..Fri 06:30".
  return {prefix + TwoDigits(hour) + ":" + TwoDigits(minute), ""};
}

}  // namespace

const char* SchedulePatternCaption(SchedulePattern pattern) {
  switch (pattern) {
    case SchedulePattern::EveryDayAt:
      return "Every &day at";
    case SchedulePattern::WeekdaysAt:
      return "&Weekdays (Monday to Friday) at";
    case SchedulePattern::EveryNMinutes:
      return "Every &N minutes";
    case SchedulePattern::EveryHourAt:
      return "Every h&our at";
    case SchedulePattern::Expression:
      break;
  }
  return "Calendar e&xpression";
}

const char* SchedulePatternValueCaption(SchedulePattern pattern) {
  switch (pattern) {
    case SchedulePattern::EveryDayAt:
    case SchedulePattern::WeekdaysAt:
      return "&At (HH:MM):";
    case SchedulePattern::EveryNMinutes:
      return "E&very (minutes):";
    case SchedulePattern::EveryHourAt:
      return "At &minute:";
    case SchedulePattern::Expression:
      break;
  }
  return "Value:";
}

const char* SchedulePatternDefaultValue(SchedulePattern pattern) {
  switch (pattern) {
    case SchedulePattern::EveryDayAt:
    case SchedulePattern::WeekdaysAt:
      return "06:30";
    case SchedulePattern::EveryNMinutes:
      return "15";
    case SchedulePattern::EveryHourAt:
      return "0";
    case SchedulePattern::Expression:
      break;
  }
  return "";
}

PatternExpression ExpressionOf(SchedulePattern pattern, const std::string& typed) {
  const std::string value = Trim(typed);
  int n = 0;
  switch (pattern) {
    case SchedulePattern::EveryDayAt:
      return AtTime("*-*-* ", value);
    case SchedulePattern::WeekdaysAt:
      return AtTime("Mon..Fri ", value);
    case SchedulePattern::EveryNMinutes:
      // N must divide 60: 15 gives "*:0/15", and 45 fails because 60 % 45 is 15. 0 is refused
      // before the modulus, so it is never a divisor.
      if (!SmallNumber(value, n) || n == 0 || n >= 60 || 60 % n != 0) return {"", kStepProblem};
      return {"*:0/" + std::to_string(n), ""};
    case SchedulePattern::EveryHourAt:
      if (!SmallNumber(value, n) || n > 59) return {"", kMinuteProblem};
      // 7 gives "*:07", a run at minute seven of every hour.
      return {"*:" + TwoDigits(n), ""};
    case SchedulePattern::Expression:
      break;
  }
  // Expression, and any value outside the enum, gives an empty expression and no problem.
  return {};
}

}  // namespace ostrel
