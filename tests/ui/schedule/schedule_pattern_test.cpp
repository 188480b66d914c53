// The common patterns and the calendar expression each stands for: what a
// person types as the pattern's value, and what is refused with a reason.
#include "ui/schedule/schedule_pattern.h"

#include <gtest/gtest.h>

#include <ctime>

#include "schedule/calendar.h"

namespace ostrel {
namespace {

using P = SchedulePattern;

TEST(SchedulePattern, EachPatternsValueMakesItsExpression) {
  const struct {
    P pattern;
    const char* value;
    const char* expression;  // "" when refused
  } cases[] = {
      {P::EveryDayAt, "06:30", "*-*-* 06:30"},
      {P::EveryDayAt, "6:05", "*-*-* 06:05"},
      {P::EveryDayAt, " 23:59 ", "*-*-* 23:59"},
      {P::EveryDayAt, "00:00", "*-*-* 00:00"},
      {P::EveryDayAt, "24:00", ""},
      {P::EveryDayAt, "12:60", ""},
      {P::EveryDayAt, "12:5", ""},
      {P::EveryDayAt, "0630", ""},
      {P::EveryDayAt, "+6:30", ""},
      {P::EveryDayAt, "06:30:00", ""},
      {P::EveryDayAt, "", ""},
      {P::WeekdaysAt, "07:45", "Mon..Fri 07:45"},
      {P::WeekdaysAt, "7.45", ""},
      {P::EveryNMinutes, "15", "*:0/15"},
      {P::EveryNMinutes, "1", "*:0/1"},
      {P::EveryNMinutes, "30", "*:0/30"},
      {P::EveryNMinutes, "07", ""},  // leaves 4 minutes between :56 and :00
      {P::EveryNMinutes, "45", ""},  // would run at :00 and :45, 15 minutes apart
      {P::EveryNMinutes, "0", ""},
      {P::EveryNMinutes, "60", ""},
      {P::EveryNMinutes, "-5", ""},
      {P::EveryHourAt, "0", "*:00"},
      {P::EveryHourAt, "5", "*:05"},
      {P::EveryHourAt, "59", "*:59"},
      {P::EveryHourAt, "60", ""},
      {P::EveryHourAt, "5m", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(SchedulePatternCaption(c.pattern)) + " \"" + c.value + "\"");
    const PatternExpression made = ExpressionOf(c.pattern, c.value);
    EXPECT_EQ(c.expression, made.expression);
    // A refusal always says why; an expression never comes with a reason.
    EXPECT_EQ(made.expression.empty(), !made.problem.empty()) << made.problem;
  }
}

// What the dialog makes is checked by the same calendar check as what a
// person types: each pattern's expression must be one it takes, the real
// systemd-analyze where it is installed and Ostrel's own reading.
TEST(SchedulePattern, EveryExpressionMadeIsOneTheCalendarCheckTakes) {
  const struct {
    P pattern;
    const char* value;
  } cases[] = {{P::EveryDayAt, "6:05"},
               {P::WeekdaysAt, "23:59"},
               {P::EveryNMinutes, "1"},
               {P::EveryNMinutes, "20"},
               {P::EveryHourAt, "7"}};
  SystemSchedulerTools tools;
  const std::time_t now = std::time(nullptr);
  for (const auto& c : cases) {
    const std::string expression = ExpressionOf(c.pattern, c.value).expression;
    SCOPED_TRACE(expression);
    for (const CalendarCheck& check :
         {CheckCalendarHere(expression, 3, now), CheckCalendar(expression, 3, tools, now)}) {
      EXPECT_TRUE(check.ok) << check.reason;
      EXPECT_EQ(3u, check.nextElapses.size());
    }
  }
}

TEST(SchedulePattern, AnExpressionOfOnesOwnHasNoValue) {
  const PatternExpression made = ExpressionOf(P::Expression, "Mon 06:30");
  EXPECT_EQ("", made.expression);
  EXPECT_EQ("", made.problem);
}

TEST(SchedulePattern, EveryPatternsDefaultValueMakesAnExpression) {
  for (int i = 0; i < kSchedulePatternCount - 1; ++i) {
    const auto pattern = static_cast<P>(i);
    EXPECT_NE("", ExpressionOf(pattern, SchedulePatternDefaultValue(pattern)).expression)
        << SchedulePatternCaption(pattern);
  }
}

}  // namespace
}  // namespace ostrel
