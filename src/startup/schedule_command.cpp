/*
 * Handles the --schedule, --schedules and --unschedule commands. ScheduleOption checks the
 * argument list and gathers a ScheduleCommand, and RunScheduleCommand then lists, removes or
 * writes schedules through the schedule library. For a new schedule, it first resolves the store
 * to an absolute path and checks any password file, so that nothing is written when either fails.
 * Errors are written as "ostrel: ..." lines and return the rejected exit status.
 */
#include "startup/schedule_command.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "record/run_log.h"
#include "schedule/schedule_list.h"
#include "startup/password_file.h"
#include "startup/search_list.h"
#include "startup/store_choice.h"
#include "store/ini_document.h"
#include "store/session.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr const char* kStoreName = "ostrel.ini";

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// realpath gives the canonical path when the file exists. Otherwise an absolute path is kept as
// given, and a relative one is joined to the working directory, or returned unchanged when that
// cannot be read.
std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// The whole file is read as bytes and parsed only to look up [Options] UseIni; when the key is
// missing the result is "".
std::string UseIniOf(const std::string& store) {
  std::ifstream in(store, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ini::IniDocument::Parse(bytes.str()).Value("Options", "UseIni").value_or("");
}

// Everything after the first '=' is the value, so "/J=A=B" gives "A=B"; with no '=' the value is
// empty.
std::string ValueOf(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  return eq == std::string::npos ? "" : arg.substr(eq + 1);
}

bool Starts(const std::string& arg, const std::string& prefix) { return arg.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<ScheduleCommand> ScheduleOption(const std::vector<std::string>& args,
                                              std::string& error) {
  error.clear();
  ScheduleCommand command;
  // Actions are counted rather than letting the last one win, so that two --schedule options, or a
  // mix with --schedules, can be refused below.
  int actions = 0;
  bool schedulerGiven = false;
  for (const std::string& arg : args) {
    if (Starts(arg, "--schedule=")) {
      command.action = ScheduleAction::Schedule;
      command.calendar = ValueOf(arg);
      ++actions;
    } else if (arg == "--schedules") {
      command.action = ScheduleAction::List;
      ++actions;
    } else if (Starts(arg, "--unschedule=")) {
      command.action = ScheduleAction::Remove;
      command.name = ValueOf(arg);
      ++actions;
    } else if (Starts(arg, "--scheduler=")) {
      schedulerGiven = true;
      const std::string word = ValueOf(arg);
      if (word == "systemd") {
        command.scheduler = Scheduler::Systemd;
      } else if (word == "cron") {
        command.scheduler = Scheduler::Cron;
      } else {
        error = "ostrel: " + arg + ": the scheduler is systemd or cron\n";
        return std::nullopt;
      }
    } else if (arg == "--schedule" || arg == "--unschedule") {
      error = "ostrel: " + arg + " needs a value: " + arg +
              (arg == "--schedule" ? "=CALENDAR" : "=NAME") + "\n";
      return std::nullopt;
    }
  }
  // No action means the arguments are not a schedule command, so nullopt with an empty error lets
  // start-up go on. A --scheduler= without --schedule is the one case refused here.
  if (actions == 0) {
    if (schedulerGiven) {
      error = "ostrel: --scheduler goes with --schedule\n";
      return std::nullopt;
    }
    return std::nullopt;
  }
  if (actions > 1) {
    error = "ostrel: give one of --schedule, --schedules and --unschedule\n";
    return std::nullopt;
  }
  if (command.action == ScheduleAction::Remove && command.name.empty()) {
    error = "ostrel: --unschedule needs the schedule's name (`ostrel --schedules` lists them)\n";
    return std::nullopt;
  }
  if (command.action == ScheduleAction::Schedule &&
      command.calendar.find_first_not_of(' ') == std::string::npos) {
    error = "ostrel: --schedule needs a calendar, e.g. --schedule='Mon..Fri 06:30'\n";
    return std::nullopt;
  }
  // This second pass runs with the action known. Each remaining argument is either taken into the
  // command or refused, and the list and remove actions accept no other argument at all.
  for (const std::string& arg : args) {
    if (Starts(arg, "--schedule=") || arg == "--schedules" || Starts(arg, "--unschedule=") ||
        Starts(arg, "--scheduler="))
      continue;
    if (command.action != ScheduleAction::Schedule) {
      error = "ostrel: " + arg + " does not go with --schedules or --unschedule\n";
      return std::nullopt;
    }
    if (Starts(arg, "--password-file=")) {
      command.passwordFile = ValueOf(arg);
      continue;
    }
    const char letter = ParameterLetter(arg);
    const bool parameter = !arg.empty() && (arg[0] == '/' || arg[0] == '-' || arg[0] == '%');
    // Only a two-character argument such as "/R" is skipped here; a longer one goes on to the
    // checks below.
    if (parameter && letter == 'R' && arg.size() == 2) continue;  // scheduled runs are /R runs
    if (parameter && letter == 'P') {
      // substr(0, 3) names only the option, such as "/P=", so the message never echoes the
      // password itself.
      error = "ostrel: " + arg.substr(0, 3) +
              " is not written into a schedule: its unit or crontab line would show the "
              "password to anyone who reads it. Give --password-file=FILE (a file only you "
              "may read) or keep the password in the store or the keyring.\n";
      return std::nullopt;
    }
    if (parameter && arg.find('=') != std::string::npos) {
      if (letter == 'J') {
        if (ValueOf(arg).empty()) {
          error = "ostrel: /J= needs the job, e.g. /J=\"Report|UpLoadSite\"\n";
          return std::nullopt;
        }
        command.jobs.push_back(ValueOf(arg));
        continue;
      }
      if (letter == 'U') {
        command.userId = ValueOf(arg);
        continue;
      }
      if (letter == 'I') {
        // Trimmed, as the store choice of a run trims it.
        command.storeFile = Trim(ValueOf(arg));
        continue;
      }
      // Arguments whose letter is '<', the /<Alias>=value form, are kept whole as written.
      if (letter == '<') {
        command.aliases.push_back(arg);
        continue;
      }
    }
    error = "ostrel: " + arg +
            " cannot be scheduled: a schedule takes /J=, /U=, /I=, /<Alias>=value, "
            "--password-file and --scheduler\n";
    return std::nullopt;
  }
  if (command.action == ScheduleAction::Schedule) {
    if (command.jobs.empty()) {
      error = "ostrel: --schedule needs the job to run: /J=\"Job|UpLoadFTP ID\"\n";
      return std::nullopt;
    }
    // Every /J= was collected above, so this check can refuse several of them instead of silently
    // keeping one.
    if (command.jobs.size() > 1) {
      error = "ostrel: a schedule runs one /J=, as /R does; schedule each job on its own\n";
      return std::nullopt;
    }
  }
  return command;
}

// Returns the absolute path of the store that a scheduled run will use, or "" with error set when
// an /I= file does not exist. A bare name is looked up on the search list; a name with a folder is
// used as given, relative to the working directory.
std::string ScheduledStore(const std::string& storeFile, const ProgramPaths& paths,
                           std::string& error) {
  const std::vector<std::string> searchList = BuildSearchList(paths);
  if (!storeFile.empty()) {
    std::string path = storeFile;
    if (!HasDirectoryPart(path)) path = FindOnSearchList(path, searchList);
    if (path.empty() || !IsFile(path)) {
      error = "ostrel: the store " + storeFile + " does not exist\n";
      return "";
    }
    return Absolute(path);
  }
  std::string chosen = FindOnSearchList(kStoreName, searchList);
  // When the search list finds no store, the store in the home directory is named, even if it does
  // not exist yet.
  if (chosen.empty()) chosen = paths.HomeDir() + kStoreName;
  // A run without /I= follows the store's UseIni; the schedule names the
  // file that run would use.
  const std::string useIni = UseIniOf(chosen);
  // A UseIni that names no existing file is ignored, and the chosen store itself is scheduled.
  if (!useIni.empty() && IsFile(useIni)) return Absolute(useIni);
  return Absolute(chosen);
}

int RunScheduleCommand(const ScheduleCommand& command, const ProgramPaths& paths,
                       SchedulerTools& tools, std::time_t now, std::ostream& out,
                       std::ostream& err) {
  ScheduleContext context{UserUnitDir(), tools, DefaultFileWriter(), now};
  if (command.action == ScheduleAction::List) {
    const RunLogRead runs = ReadRunLog(RunLogPath(paths.stateDir));
    out << ScheduleListText(ListSchedules(context, runs.records));
    return kExitOk;
  }
  if (command.action == ScheduleAction::Remove) {
    const RemoveResult removed = RemoveSchedule(command.name, context);
    out << removed.text;
    if (!removed.ok) {
      err << "ostrel: " << removed.error << "\n";
      return kExitRejected;
    }
    return kExitOk;
  }
  ScheduleRequest request;
  request.calendar = command.calendar;
  request.jobs = command.jobs;
  request.userId = command.userId;
  request.aliases = command.aliases;
  request.program = paths.programFile;
  // Without --scheduler=, DefaultScheduler picks the scheduler from the tools at hand.
  request.scheduler = command.scheduler.value_or(DefaultScheduler(tools));
  std::string error;
  request.store = ScheduledStore(command.storeFile, paths, error);
  if (request.store.empty()) {
    err << error;
    return kExitRejected;
  }
  if (!command.passwordFile.empty()) {
    // Checked now, so that the first scheduled run does not find it wanting.
    if (!ReadPasswordFile(command.passwordFile, error)) {
      err << error;
      return kExitRejected;
    }
    // The path is made absolute so that the schedule does not depend on the directory this command
    // was started in.
    request.passwordFile = Absolute(command.passwordFile);
  }
  const ScheduleResult result = WriteSchedule(request, context);
  if (!result.ok) {
    err << "ostrel: " << result.error << "\n";
    // A failure that carries no exit status of its own is reported as a rejection, so a failed
    // write never exits with 0.
    return result.exitStatus == 0 ? kExitRejected : result.exitStatus;
  }
  out << result.text;
  return kExitOk;
}

}  // namespace ostrel
