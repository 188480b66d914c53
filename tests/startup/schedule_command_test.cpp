// The command line of schedules: what --schedule takes from the arguments,
// what it refuses before anything is written, and which store it names.
#include "startup/schedule_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace ostrel {
namespace {

// The arguments of the scheduled run come back sorted into fields. The /I= value " site.ini " is
// stored trimmed as "site.ini". The user comes from "-U=", and only the /<Folder> alias lands in
// aliases.
TEST(ScheduleCommandTest, TheArgumentsOfAScheduledRunAreTaken) {
  std::string error;
  const auto command =
      ScheduleOption({"--schedule=Mon..Fri 06:30", "/R", "-U=demo", "/J=Up|UpLoadSite",
                      "/I= site.ini ", "/<Folder>=out", "--password-file=pw", "--scheduler=cron"},
                     error);
  ASSERT_TRUE(command.has_value()) << error;
  EXPECT_EQ(command->action, ScheduleAction::Schedule);
  EXPECT_EQ(command->calendar, "Mon..Fri 06:30");
  EXPECT_EQ(command->jobs, std::vector<std::string>{"Up|UpLoadSite"});
  EXPECT_EQ(command->userId, "demo");
  EXPECT_EQ(command->storeFile, "site.ini");
  EXPECT_EQ(command->aliases, std::vector<std::string>{"/<Folder>=out"});
  EXPECT_EQ(command->passwordFile, "pw");
  EXPECT_EQ(command->scheduler, Scheduler::Cron);

  // --unschedule takes the name after its equals sign and needs no /J=.
  const auto remove = ScheduleOption({"--unschedule=ostrel-up-site"}, error);
  ASSERT_TRUE(remove.has_value()) << error;
  EXPECT_EQ(remove->action, ScheduleAction::Remove);
  EXPECT_EQ(remove->name, "ostrel-up-site");
  // A list with no schedule option yields no command and leaves error empty, so an empty error
  // tells "not a schedule request" apart from a refused one.
  EXPECT_FALSE(ScheduleOption({"/R", "/J=Up"}, error).has_value());
  EXPECT_EQ(error, "");
}

TEST(ScheduleCommandTest, WrongRequestsAreRefusedWithTheReason) {
  // Each case pairs an argument list with a fragment that the refusal must contain.
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--schedule=daily", "/J=Up", "/P=secret"}, "--password-file"},
      {{"--schedule=daily", "/J=Up", "-p=secret"}, "--password-file"},
      {{"--schedule=daily"}, "/J="},
      {{"--schedule=daily", "/J="}, "/J= needs"},
      {{"--schedule=daily", "/J=Up", "/J=Down"}, "one /J="},
      {{"--schedule=daily", "/J=Up", "/E"}, "/E cannot be scheduled"},
      {{"--schedule=daily", "/J=Up", "--timeout=5"}, "--timeout=5 cannot be scheduled"},
      {{"--schedule=", "/J=Up"}, "needs a calendar"},
      {{"--schedule", "/J=Up"}, "--schedule=CALENDAR"},
      {{"--schedule=daily", "/J=Up", "--scheduler=at"}, "systemd or cron"},
      {{"--scheduler=cron", "/J=Up"}, "goes with --schedule"},
      {{"--schedules", "--unschedule=x"}, "one of"},
      {{"--schedules", "/J=Up"}, "does not go with"},
      {{"--unschedule="}, "name"},
      {{"--schedule=daily", "/J=Up", "--schedules-all"}, "--schedules-all cannot be scheduled"},
  };
  for (const Case& c : cases) {
    // The first and last arguments are enough to tell the cases apart in a failure report.
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    std::string error;
    EXPECT_FALSE(ScheduleOption(c.args, error).has_value());
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // Two cases pass the password "secret" by /P= and -p=; no refusal may repeat it.
    EXPECT_EQ(error.find("secret"), std::string::npos) << "the password is echoed: " << error;
  }
}

// A named store comes back as given when it exists. An empty name follows the per-user config
// store's UseIni to shared.ini. A missing file gives "" with the reason in error.
TEST(ScheduleCommandTest, TheStoreIsTheOneARunWouldUseByItsAbsolutePath) {
  test::TempDir dir;
  ProgramPaths paths;
  paths.programDir = dir.File("bin/");
  paths.currentDir = dir.path();
  paths.configDir = dir.File("config/");
  paths.systemDir = dir.File("etc/");
  // The per-user config folder is made before its ostrel.ini is written into it.
  mkdir(dir.File("config").c_str(), 0700);
  dir.Write("config/ostrel.ini", "[Options]\nUseIni=" + dir.File("shared.ini") + "\n");
  dir.Write("shared.ini", "[Scripts]\n");
  dir.Write("named.ini", "[Scripts]\n");
  std::string error;
  EXPECT_EQ(ScheduledStore(dir.File("named.ini"), paths, error), dir.File("named.ini"));
  EXPECT_EQ(ScheduledStore("", paths, error), dir.File("shared.ini"))
      << "a run without /I= follows its store's UseIni";
  // A missing store gives an empty path instead of falling back to another store.
  EXPECT_EQ(ScheduledStore(dir.File("missing.ini"), paths, error), "");
  EXPECT_NE(error.find("missing.ini does not exist"), std::string::npos) << error;
}

}  // namespace
}  // namespace ostrel
