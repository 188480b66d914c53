// The date-time pattern language and the #Y / #W shorthands, in the C locale
// (the tests never set a locale).
#include "script/date_pattern.h"

#include <gtest/gtest.h>

#include "support/fixed_clock.h"

namespace ostrel::test {
namespace {

struct Case {
  const char* pattern;
  const char* expected;
};

std::tm At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return FixedClock(y, mo, d, h, mi, s).now;
}

TEST(FormatDateTime, TokensOnAnAfternoon) {
  const std::tm when = At(2026, 3, 5, 14, 7, 9);  // a Thursday
  const Case cases[] = {
      {"d", "5"},
      {"dd", "05"},
      {"ddd", "Thu"},
      {"dddd", "Thursday"},
      {"ddddd", "03/05/26"},
      {"dddddd", "Thursday, March 5, 2026"},
      {"m", "3"},
      {"mm", "03"},
      {"mmm", "Mar"},
      {"mmmm", "March"},
      {"yy", "26"},
      {"yyyy", "2026"},
      {"DD.MM.YYYY", "05.03.2026"},
      {"yyyy/mm/dd", "2026/03/05"},
      {"h", "14"},
      {"hh", "14"},
      {"n", "7"},
      {"nn", "07"},
      {"s", "9"},
      {"ss", "09"},
      {"t", "14:07"},
      {"tt", "14:07:09"},
      {"c", "03/05/26 14:07:09"},
      {"e", "2026"},
      {"g", ""},
      // m after an hour token is a minute; after anything else a month.
      {"hh:mm", "14:07"},
      {"h:m:s", "14:7:9"},
      {"hh 'h' mm", "14 h 07"},
      {"hh dd mm", "14 05 03"},
      {"mm hh", "03 14"},
      // 12-hour clock when an am/pm marker follows, in the case written.
      {"h am/pm", "2 pm"},
      {"hh:nn AM/PM", "02:07 PM"},
      {"h Am/pM", "2 pM"},
      {"h a/p", "2 p"},
      {"h A/P", "2 P"},
      {"hh ampm", "02 PM"},
      {"hh \"am/pm\"", "14 am/pm"},
      // Quoted text is copied without its quotes; other characters as they are.
      {"'dd'd", "dd5"},
      {"\"mm\"-yy", "mm-26"},
      {"'unclosed d", "unclosed d"},
      {"x_z #1 a", "x_z #1 a"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, when), c.expected) << c.pattern;
}

TEST(FormatDateTime, MidnightAndNoonEdges) {
  const Case midnight[] = {{"c", "01/01/27"}, {"h:nn am/pm", "12:00 am"}, {"hh", "00"}};
  for (const Case& c : midnight) {
    EXPECT_EQ(FormatDateTime(c.pattern, At(2027, 1, 1)), c.expected) << c.pattern;
  }
  EXPECT_EQ(FormatDateTime("h:nn a/p", At(2027, 1, 1, 12, 30)), "12:30 p");
}

TEST(FormatDateAlias, DayOfYearAndWeekOutsideQuotes) {
  struct DateCase {
    std::tm when;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {At(2026, 3, 5), "yymmdd", "260305"}, {At(2026, 3, 5), "yyyy#Y", "2026064"},
      {At(2026, 3, 5), "#y-#w", "064-5"},   {At(2026, 3, 5), "\"#Y\"#Y", "#Y064"},
      {At(2026, 3, 5), "'#W' #W", "#W 5"},  {At(2026, 1, 1), "#Y", "001"},
      {At(2024, 12, 31), "#Y", "366"},      {At(2026, 3, 8), "#W", "1"},
      {At(2026, 3, 14), "#W", "7"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(FormatDateAlias(c.pattern, c.when), c.expected) << c.pattern;
  }
}

TEST(FormatDateAlias, DoesNotRelyOnTheClockFillingInWeekdayOrDayOfYear) {
  std::tm bare{};
  bare.tm_year = 2026 - 1900;
  bare.tm_mon = 2;
  bare.tm_mday = 5;
  EXPECT_EQ(FormatDateAlias("#Y #W ddd", bare), "064 5 Thu");
}

}  // namespace
}  // namespace ostrel::test
