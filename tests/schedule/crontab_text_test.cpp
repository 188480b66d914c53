// Ostrel's lines in a crontab: added and removed without changing a byte of
// the user's own lines, another schedule's, or a look-alike comment.
#include "schedule/crontab_text.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

const MarkedCronEntry kReport{"ostrel-report-site", "Mon..Fri 06:30",
                              "30 6 * * 1-5 '/usr/bin/ostrel' '/R' '/J=Report|UpLoadSite'"};

TEST(CrontabTextTest, AddingAndRemovingLeavesEveryOtherLineAsItWas) {
  const std::string mine = "# ostrel-schedule ostrel-logs: daily\n0 0 * * * 'x' '/J=Logs'\n";
  struct Case {
    const char* what;
    std::string before;
  } cases[] = {
      {"no crontab yet", ""},
      {"a user's lines", "MAILTO=me@example.org\n# backups\n15 2 * * * /usr/local/bin/backup\n"},
      {"a last line without its line break", "SHELL=/bin/sh\n@reboot /usr/bin/true"},
      {"CRLF lines and blank ones", "\r\n# note\r\n\n*/5 * * * * date\r\n"},
      {"another schedule of Ostrel's", "PATH=/usr/bin\n" + mine},
      {"a comment that only looks like a marker",
       "# ostrel-schedule is what we use\n1 1 * * * a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string with = CrontabWith(c.before, kReport);
    ASSERT_EQ(with.compare(0, c.before.size(), c.before), 0);
    EXPECT_EQ(with.back(), '\n') << "cron ignores a last line without its line break";
    const auto entries = MarkedEntries(with);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().name, kReport.name);
    EXPECT_EQ(entries.back().calendar, kReport.calendar);
    EXPECT_EQ(entries.back().line, kReport.line);
    const auto without = CrontabWithout(with, kReport.name);
    ASSERT_TRUE(without.has_value());
    const bool addedBreak = !c.before.empty() && c.before.back() != '\n';
    EXPECT_EQ(*without, addedBreak ? c.before + "\n" : c.before);
  }
}

TEST(CrontabTextTest, RemovingTakesOnlyTheNamedSchedule) {
  const MarkedCronEntry logs{"ostrel-logs", "daily", "0 0 * * * 'x' '/J=Logs'"};
  const std::string both = CrontabWith(CrontabWith("MAILTO=\n", logs), kReport);
  const auto withoutLogs = CrontabWithout(both, "ostrel-logs");
  ASSERT_TRUE(withoutLogs.has_value());
  EXPECT_EQ(*withoutLogs, CrontabWith("MAILTO=\n", kReport));
  EXPECT_FALSE(CrontabWithout(both, "ostrel-log").has_value());
  EXPECT_FALSE(CrontabWithout("0 0 * * * ostrel-logs\n", "ostrel-logs").has_value());
}

}  // namespace
}  // namespace ostrel
