// The common patterns the Schedule dialog offers, each with the one value a
// person fills in, and the calendar expression each stands for. Anything
// else is typed as an expression of its own.
#pragma once

#include <string>

namespace ostrel {

enum class SchedulePattern {
  EveryDayAt,     // value "HH:MM"
  WeekdaysAt,     // value "HH:MM"
  EveryNMinutes,  // value N
  EveryHourAt,    // value MM, the minute past each hour
  Expression,     // no value: the expression is typed
};

inline constexpr int kSchedulePatternCount = 5;

// The pattern as the dialog offers it, with its mnemonic ("Every &day at").
const char* SchedulePatternCaption(SchedulePattern pattern);
// The caption of the value's field ("&At (HH:MM):"); Expression has no
// value, and its field a caption without a mnemonic.
const char* SchedulePatternValueCaption(SchedulePattern pattern);
// The value a pattern starts with when the dialog opens.
const char* SchedulePatternDefaultValue(SchedulePattern pattern);

struct PatternExpression {
  std::string expression;  // "Mon..Fri 06:30"; "" when the value is refused
  std::string problem;     // why the value is refused, for the person
};

// The calendar expression of pattern with value (spaces around it ignored).
// Expression has none of its own: it gives "" and no problem.
PatternExpression ExpressionOf(SchedulePattern pattern, const std::string& value);

}  // namespace ostrel
