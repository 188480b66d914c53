// Calendar expressions: Ostrel's own reading of the common forms agrees with
// systemd's, bad ones are refused with the part that is wrong, and only
// calendars that cron's five fields can say are handed to cron.
#include "schedule/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "schedule/scheduler_tools.h"

namespace ostrel {
namespace {

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz, hadTz_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Sunday 2026-12-13 23:52:00 UTC.
  static std::time_t SundayNight() {
    std::tm at{};
    at.tm_year = 126, at.tm_mon = 11, at.tm_mday = 13, at.tm_hour = 23, at.tm_min = 52;
    return timegm(&at);
  }

 private:
  std::string oldTz_;
  bool hadTz_ = false;
};

TEST_F(CalendarTest, CommonFormsAreReadAsSystemdNormalizesThem) {
  struct Case {
    const char* expression;
    const char* normalized;
    const char* next;  // after Sunday 2026-12-13 23:52 UTC
  } cases[] = {
      {"daily", "*-*-* 00:00:00", "Mon 2026-12-14 00:00:00 UTC"},
      {"hourly", "*-*-* *:00:00", "Mon 2026-12-14 00:00:00 UTC"},
      {"weekly", "Mon *-*-* 00:00:00", "Mon 2026-12-14 00:00:00 UTC"},
      {"monthly", "*-*-01 00:00:00", "Fri 2027-01-01 00:00:00 UTC"},
      {"*:0/15", "*-*-* *:00/15:00", "Mon 2026-12-14 00:00:00 UTC"},
      {"*:15", "*-*-* *:15:00", "Mon 2026-12-14 00:15:00 UTC"},
      {"*-*-* 06:30", "*-*-* 06:30:00", "Mon 2026-12-14 06:30:00 UTC"},
      {"Mon..Fri 06:30", "Mon..Fri *-*-* 06:30:00", "Mon 2026-12-14 06:30:00 UTC"},
      {"Sat,Sun 10:00", "Sat,Sun *-*-* 10:00:00", "Sat 2026-12-19 10:00:00 UTC"},
      {"Tue 23:55", "Tue *-*-* 23:55:00", "Tue 2026-12-15 23:55:00 UTC"},
      {"Sun 23:55", "Sun *-*-* 23:55:00", "Sun 2026-12-13 23:55:00 UTC"},
      {"8..18:0/30", "*-*-* 08..18:00/30:00", "Mon 2026-12-14 08:00:00 UTC"},
      {"12:00:30", "*-*-* 12:00:30", "Mon 2026-12-14 12:00:30 UTC"},
      {"2027-02-28 07:00", "2027-02-28 07:00:00", "Sun 2027-02-28 07:00:00 UTC"},
      {"*-02-29 00:00", "*-02-29 00:00:00", "Tue 2028-02-29 00:00:00 UTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CalendarCheck check = CheckCalendarHere(c.expression, 2, SundayNight());
    ASSERT_TRUE(check.ok) << check.reason;
    EXPECT_EQ(check.normalized, c.normalized);
    ASSERT_FALSE(check.nextElapses.empty());
    EXPECT_EQ(check.nextElapses[0], c.next);
  }
}

TEST_F(CalendarTest, APastDateElapsesNoMore) {
  const CalendarCheck check = CheckCalendarHere("2020-01-01 00:00", 3, SundayNight());
  EXPECT_TRUE(check.ok);
  EXPECT_TRUE(check.nextElapses.empty());
}

TEST_F(CalendarTest, BadExpressionsAreRefusedNamingWhatIsWrong) {
  struct Case {
    const char* expression;
    const char* named;
  } cases[] = {
      {"Mon..Fry 06:30", "Mon..Fry"},
      {"25:00", "hour \"25\""},
      {"*:61", "minute \"61\""},
      {"06:30 later", "later"},
      {"", "empty"},
      {"Fri..Mon 10:00", "backwards"},
      {"*-13-01", "month \"13\""},
      {"*:0/0", "repetition"},
      {"06:30\nOnCalendar=daily", "control"},
      {"every day", "every"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CalendarCheck check = CheckCalendarHere(c.expression, 1, SundayNight());
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.reason.find(c.named), std::string::npos) << check.reason;
  }
}

// Where systemd-analyze is installed its answer counts; Ostrel's own reading
// stands in for it elsewhere and must say the same.
TEST_F(CalendarTest, OwnReadingAgreesWithSystemdAnalyze) {
  SystemSchedulerTools tools;
  if (!tools.Has("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";
  for (const char* expression :
       {"daily", "hourly", "weekly", "monthly", "yearly", "quarterly", "*:0/15", "*:15",
        "Mon..Fri 06:30", "Sat,Sun 10:00", "Mon,Wed..Fri 07:45", "8..18:0/30", "*-*-01 03:00",
        "*-01,07-01 00:00", "2030-06-01 12:00"}) {
    SCOPED_TRACE(expression);
    const std::time_t now = std::time(nullptr);
    const CalendarCheck systemd = CheckCalendar(expression, 3, tools, now);
    const CalendarCheck own = CheckCalendarHere(expression, 3, now);
    ASSERT_TRUE(systemd.ok) << systemd.reason;
    ASSERT_TRUE(own.ok) << own.reason;
    EXPECT_EQ(own.normalized, systemd.normalized);
    EXPECT_EQ(own.nextElapses, systemd.nextElapses);
  }
  const CalendarCheck refused = CheckCalendar("Mon..Fry 06:30", 1, tools, std::time(nullptr));
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason.find("Mon..Fry"), std::string::npos) << refused.reason;
}

TEST_F(CalendarTest, CronIsGivenOnlyWhatItsFiveFieldsCanSay) {
  struct Case {
    const char* normalized;
    const char* fields;   // "" when refused
    const char* refusal;  // part of the reason when refused
  } cases[] = {
      {"*-*-* 00:00:00", "0 0 * * *", ""},
      {"Mon..Fri *-*-* 06:30:00", "30 6 * * 1-5", ""},
      {"Sat,Sun *-*-* 10:00:00", "0 10 * * 6,7", ""},
      {"*-*-* *:00/15:00", "*/15 * * * *", ""},
      {"*-*-* *:05/20:00", "5-59/20 * * * *", ""},
      {"*-*-* 08..18:00/30:00", "*/30 8-18 * * *", ""},
      {"*-01,07-01 00:00:00", "0 0 1 1,7 *", ""},
      {"*-*-* *:*:00", "* * * * *", ""},
      {"*-*-* 12:00:30", "", "whole minutes"},
      {"2027-01-01 00:00:00", "", "years"},
      {"Mon *-*-01 00:00:00", "", "either"},
      {"*-*-* 06:30:00 Europe/Berlin", "", "Europe/Berlin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normalized);
    std::string reason;
    const auto fields = CronFields(c.normalized, reason);
    if (*c.fields) {
      ASSERT_TRUE(fields.has_value()) << reason;
      EXPECT_EQ(*fields, c.fields);
    } else {
      EXPECT_FALSE(fields.has_value()) << *fields;
      EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
    }
  }
}

}  // namespace
}  // namespace ostrel
