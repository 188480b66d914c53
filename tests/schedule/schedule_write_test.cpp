// Schedules written for systemd (units in the user's folder) and cron (a
// marked crontab line), listed with their last run and marks, and removed;
// everything refused leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "fake_scheduler_tools.h"
#include "schedule/schedule_list.h"
#include "schedule/schedule_request.h"
#include "schedule/unit_quoting.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string Line(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

class ScheduleWriteTest : public ::testing::Test {
 protected:
  ScheduleWriteTest() {
    dir.Write("site.ini", "[Scripts]\nUp|UpLoadSite=1\n[Up|UpLoadSite]\nput report.txt=1\n");
  }
  ScheduleRequest Request(const std::string& calendar, const std::string& job = "Up|UpLoadSite") {
    ScheduleRequest request;
    request.calendar = calendar;
    request.jobs = {job};
    request.store = dir.File("site.ini");
    request.program = "/usr/bin/ostrel";
    return request;
  }
  std::string Unit(const std::string& file) const {
    std::string text;
    test::TempDir::ReadFile(unitDir + file, text);
    return text;
  }

  test::TempDir dir;
  std::string unitDir = dir.File("config/systemd/user/");
  test::FakeSchedulerTools tools;
  AtomicFileWriter writer;
  ScheduleContext context{unitDir, tools, writer, std::time(nullptr)};
};

TEST_F(ScheduleWriteTest, NamesAreReadableUnitNamesAndNeverTaken) {
  struct Case {
    std::string job;
    std::vector<std::string> taken;
    std::string name;
  } cases[] = {
      {"Up|UpLoadSite", {}, "ostrel-up-site"},
      {"Daily Report|DownLoadAcme Corp.", {}, "ostrel-daily-report-acme-corp"},
      {"UpLoadSite", {}, "ostrel-site"},
      {"DownLoad", {}, "ostrel-download"},
      {"Report", {}, "ostrel-report"},
      {"|||", {}, "ostrel-job"},
      {"%n$x|UpLoad../../etc", {}, "ostrel-n-x-etc"},
      {"Up|UpLoadSite", {"ostrel-up-site", "ostrel-up-site-2"}, "ostrel-up-site-3"},
      {std::string(80, 'a') + "|UpLoadSite", {}, "ostrel-" + std::string(48, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    const std::string name = ScheduleName(Request("daily", c.job), c.taken);
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char ch) {
      return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-';
    }));
  }
}

TEST_F(ScheduleWriteTest, WithoutAUserManagerTheUnitsAreWrittenAndTheCommandsGiven) {
  ScheduleRequest request = Request("Mon..Fri 06:30");
  request.userId = "demo";
  request.aliases = {"/<Folder>=/srv/out 100%"};
  const ScheduleResult result = WriteSchedule(request, context);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.name, "ostrel-up-site");
  EXPECT_FALSE(result.enabled);
  const std::string timer = Unit("ostrel-up-site.timer");
  const std::string service = Unit("ostrel-up-site.service");
  EXPECT_EQ(Line(timer, "OnCalendar"), "Mon..Fri 06:30");
  EXPECT_EQ(Line(timer, "Persistent"), "true");
  EXPECT_EQ(Line(timer, "WantedBy"), "timers.target");
  EXPECT_EQ(Line(service, "Description"), "Ostrel: upload job Up of FTP ID Site");
  EXPECT_EQ(Line(service, "UnsetEnvironment"), "DISPLAY WAYLAND_DISPLAY")
      << "a run started from a desktop session would open the window";
  const auto words = SystemdWords(Line(service, "ExecStart"));
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(*words,
            (std::vector<std::string>{"/usr/bin/ostrel", "/R", "/I=" + dir.File("site.ini"),
                                      "/U=demo", "/<Folder>=/srv/out 100%", "/J=Up|UpLoadSite"}));
  for (const char* command :
       {"systemctl --user daemon-reload", "systemctl --user enable --now ostrel-up-site.timer",
        "loginctl enable-linger "})
    EXPECT_NE(result.text.find(command), std::string::npos) << command << " in\n" << result.text;
  for (const std::string& call : tools.SystemctlCalls())
    EXPECT_EQ(call.find("enable"), std::string::npos) << call;
}

TEST_F(ScheduleWriteTest, AUserManagerLoadsAndStartsTheTimer) {
  tools.managerAnswers = true;
  const ScheduleResult result = WriteSchedule(Request("daily"), context);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.enabled);
  const auto calls = tools.SystemctlCalls();
  const auto reload = std::find(calls.begin(), calls.end(), "--user daemon-reload");
  const auto enable =
      std::find(calls.begin(), calls.end(), "--user enable --now ostrel-up-site.timer");
  ASSERT_NE(reload, calls.end());
  ASSERT_NE(enable, calls.end());
  EXPECT_LT(reload, enable) << "the manager must read the new units before enabling them";
  EXPECT_EQ(result.text.find("loginctl"), std::string::npos);
}

TEST_F(ScheduleWriteTest, ATimerTheManagerRefusesIsAFailure) {
  tools.managerAnswers = true;
  tools.enableStatus = 1;
  const ScheduleResult result = WriteSchedule(Request("daily"), context);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.error.find("Access denied"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("--unschedule=ostrel-up-site"), std::string::npos) << result.error;
}

TEST_F(ScheduleWriteTest, ARefusedRequestWritesNothingAnywhere) {
  tools.hasCrontab = true;
  tools.crontab = "MAILTO=me\n";
  struct Case {
    const char* what;
    ScheduleRequest request;
    const char* named;
  } cases[] = {
      {"a bad calendar", Request("Mon..Fry 06:30"), "Mon..Fry"},
      {"a calendar that is over", Request("2020-01-01 00:00"), "never elapses"},
      {"no job",
       [&] {
         auto r = Request("daily");
         r.jobs.clear();
         return r;
       }(),
       "/J="},
      {"a password",
       [&] {
         auto r = Request("daily");
         r.aliases = {"/P=secret"};
         return r;
       }(),
       "--password-file"},
      {"a relative store",
       [&] {
         auto r = Request("daily");
         r.store = "site.ini";
         return r;
       }(),
       "absolute"},
      {"a line break in a job", Request("daily", "Up|UpLoadSite\nExecStartPre=/bin/rm"),
       "control character"},
      {"a calendar cron cannot say",
       [&] {
         auto r = Request("12:00:30");
         r.scheduler = Scheduler::Cron;
         return r;
       }(),
       "whole minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScheduleResult result = WriteSchedule(c.request, context);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
    EXPECT_FALSE(Exists(unitDir)) << "a refused schedule made its folder";
    EXPECT_EQ(tools.crontab, "MAILTO=me\n");
  }
}

TEST_F(ScheduleWriteTest, CronGetsOneMarkedLineAndGivesItBack) {
  tools.hasCrontab = true;
  const std::string users = "MAILTO=me\n# nightly backup\n15 2 * * * /usr/local/bin/backup\n";
  tools.crontab = users;
  ScheduleRequest request = Request("Mon..Fri 06:30");
  request.scheduler = Scheduler::Cron;
  const ScheduleResult result = WriteSchedule(request, context);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_FALSE(Exists(unitDir));
  ASSERT_EQ(tools.crontab.compare(0, users.size(), users), 0) << tools.crontab;
  EXPECT_EQ(tools.crontab.substr(users.size()),
            "# ostrel-schedule ostrel-up-site: Mon..Fri 06:30\n30 6 * * 1-5 '/usr/bin/ostrel' "
            "'/R' '/I=" +
                dir.File("site.ini") + "' '/J=Up|UpLoadSite'\n");

  const auto listed = ListSchedules(context, {});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].scheduler, Scheduler::Cron);
  EXPECT_EQ(listed[0].jobs, std::vector<std::string>{"Up|UpLoadSite"});
  EXPECT_EQ(listed[0].store, dir.File("site.ini"));
  EXPECT_FALSE(listed[0].nextRun.empty());

  const RemoveResult removed = RemoveSchedule("ostrel-up-site", context);
  EXPECT_TRUE(removed.ok) << removed.error;
  EXPECT_EQ(tools.crontab, users);
}

TEST_F(ScheduleWriteTest, TheDefaultSchedulerIsSystemdWhereverSystemctlIs) {
  struct Case {
    std::set<std::string> installed;
    Scheduler scheduler;
  } cases[] = {
      {{"systemctl", "crontab"}, Scheduler::Systemd},
      {{"systemctl"}, Scheduler::Systemd},
      {{"crontab"}, Scheduler::Cron},
      {{}, Scheduler::Systemd},
  };
  for (const Case& c : cases) {
    tools.installed = c.installed;
    EXPECT_EQ(DefaultScheduler(tools), c.scheduler);
  }
}

RunRecord Ran(const std::string& store, const std::string& job, RecordOutcome outcome,
              const std::string& started) {
  RunRecord record;
  record.store = store;
  record.ftpId = "Site";
  record.direction = "upload";
  record.jobs = {job};
  record.outcome = outcome;
  record.started = started;
  return record;
}

TEST_F(ScheduleWriteTest, TheListShowsTheLastRunOfTheJobOnItsStore) {
  ASSERT_TRUE(WriteSchedule(Request("daily"), context).ok);
  const std::string store = dir.File("site.ini");
  const std::vector<RunRecord> records = {
      Ran(store, "Up", RecordOutcome::Ok, "2026-12-11T06:30:00+00:00"),
      Ran(store, "Up", RecordOutcome::Failed, "2026-12-12T06:30:00+00:00"),
      Ran(store, "Up", RecordOutcome::Test, "2026-12-12T09:00:00+00:00"),
      Ran(store, "Other", RecordOutcome::Ok, "2026-12-13T06:30:00+00:00"),
      Ran("/elsewhere/site.ini", "Up", RecordOutcome::Ok, "2026-12-13T07:00:00+00:00"),
  };
  const auto entries = ListSchedules(context, records);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "ostrel-up-site");
  EXPECT_EQ(entries[0].calendar, "daily");
  EXPECT_EQ(entries[0].ftpId, "Site");
  EXPECT_EQ(entries[0].lastOutcome, "failed");
  EXPECT_EQ(entries[0].lastStarted, "2026-12-12T06:30:00+00:00");
  EXPECT_FALSE(entries[0].storeMissing);
  EXPECT_FALSE(entries[0].jobsMissing);
  const std::string text = ScheduleListText(entries);
  EXPECT_NE(text.find("failed"), std::string::npos) << text;
  EXPECT_EQ(text.find("STALE"), std::string::npos) << text;
}

TEST_F(ScheduleWriteTest, ASchedulePastItsStoreOrJobIsMarked) {
  ASSERT_TRUE(WriteSchedule(Request("daily"), context).ok);
  dir.Write("site.ini", "[Scripts]\nRenamed|UpLoadSite=1\n");
  auto entries = ListSchedules(context, {});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].jobsMissing);
  EXPECT_NE(ScheduleListText(entries).find("no longer in the store"), std::string::npos);
  unlink(dir.File("site.ini").c_str());
  entries = ListSchedules(context, {});
  EXPECT_TRUE(entries[0].storeMissing);
  EXPECT_NE(ScheduleListText(entries).find("store no longer exists"), std::string::npos);
}

TEST_F(ScheduleWriteTest, RemovingStopsTheTimerAndTakesBothFilesOnly) {
  tools.managerAnswers = true;
  ASSERT_TRUE(WriteSchedule(Request("daily"), context).ok);
  ASSERT_TRUE(WriteSchedule(Request("hourly"), context).ok);
  dir.Write("config/systemd/user/other.timer", "[Timer]\nOnCalendar=daily\n");
  tools.calls.clear();
  EXPECT_FALSE(RemoveSchedule("ostrel-nothing", context).found);
  EXPECT_FALSE(RemoveSchedule("../other", context).found);
  const RemoveResult removed = RemoveSchedule("up-site", context);
  ASSERT_TRUE(removed.ok) << removed.error;
  const auto calls = tools.SystemctlCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "--user disable --now ostrel-up-site.timer"),
            calls.end());
  EXPECT_FALSE(Exists(unitDir + "ostrel-up-site.timer"));
  EXPECT_FALSE(Exists(unitDir + "ostrel-up-site.service"));
  EXPECT_TRUE(Exists(unitDir + "ostrel-up-site-2.timer"));
  EXPECT_TRUE(Exists(unitDir + "other.timer"));
  EXPECT_EQ(Line(Unit("ostrel-up-site-2.timer"), "OnCalendar"), "hourly");
}

}  // namespace
}  // namespace ostrel
