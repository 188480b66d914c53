/*
 * Finds Ostrel's schedules in two places, the "ostrel-*" unit files of the unit folder and the
 * marked lines of the user's crontab, and reads each one's calendar and command back into a
 * ScheduleEntry. It asks systemctl about each timer's state and checks each entry's store, jobs
 * and last matching run record. ScheduleListText renders those entries. RemoveSchedule either
 * disables and deletes a unit pair or rewrites the crontab without the named line. Systemd units
 * come before crontab lines both when listing and when removing.
 */
#include "schedule/schedule_list.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "schedule/calendar.h"
#include "schedule/crontab_text.h"
#include "schedule/job_key.h"
#include "schedule/scheduler_tools.h"
#include "schedule/unit_quoting.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

// Both UnitNames and RemoveSchedule test for this prefix. A name given without it gets it
// prepended, so "up-site" and "ostrel-up-site" name the same schedule.
constexpr const char* kPrefix = "ostrel-";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Compares after tolower on each byte, so "/i=" equals "/I="; strings of different length never
// match.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}



// Reads the whole file raw; a missing or unreadable file inserts nothing, so the result is "" and
// UnitValue then finds no key.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of the first "key=" line of a unit's text, or "".
std::string UnitValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that start exactly with "key=" count, so indented or commented-out lines are
    // skipped; the text after '=' goes through Trim.
    if (line.rfind(key + "=", 0) == 0) return Trim(line.substr(key.size() + 1));
  }
  return "";
}

// The schedule names of the unit folder: "ostrel-*.timer" and "ostrel-*.service".
std::set<std::string> UnitNames(const std::string& dir) {
  std::set<std::string> names;
  DIR* folder = opendir(dir.c_str());
  if (!folder) return names;
  // The set merges the two names a complete pair yields, so each schedule appears once. A schedule
  // with only one of its two files still appears.
  while (const dirent* entry = readdir(folder)) {
    const std::string file = entry->d_name;
    if (file.rfind(kPrefix, 0) != 0) continue;
    for (const char* end : {".timer", ".service"})
      if (EndsWith(file, end)) names.insert(file.substr(0, file.size() - std::strlen(end)));
  }
  closedir(folder);
  return names;
}

// True only when systemctl exists and "systemctl --user show-environment" starts and exits 0.
bool ManagerAnswers(SchedulerTools& tools) {
  if (!tools.Has("systemctl")) return false;
  const ToolRun run = tools.Run({"systemctl", "--user", "show-environment"});
  return run.started && run.status == 0;
}

// The user's crontab, "" when there is none or no crontab program; ok false
// when it exists but cannot be read.
std::string ReadCrontab(SchedulerTools& tools, bool& ok) {
  ok = true;
  if (!tools.Has("crontab")) return "";
  const ToolRun run = tools.Run({"crontab", "-l"});
  if (run.started && run.status == 0) return run.out;
  // An error mentioning "no crontab" means the user simply has none, so ok stays true. A run that
  // failed to start, or failed for any other reason, sets ok false.
  ok = run.started && run.err.find("no crontab") != std::string::npos;
  return "";
}

// Fills the entry's jobs, store, user and password file from the command.
void ReadCommand(const std::vector<std::string>& words, ScheduleEntry& entry) {
  // Starts at 1 because words[0] is the program. Prefixes match in any case on their first three
  // characters; "--password-file=" is 16 characters long, hence substr(16).
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    const std::string key = word.substr(0, std::min<std::size_t>(3, word.size()));
    if (SameText(key, "/I=")) entry.store = word.substr(3);
    if (SameText(key, "/J=")) entry.jobs.push_back(word.substr(3));
    if (SameText(key, "/U=")) entry.userId = word.substr(3);
    if (word.rfind("--password-file=", 0) == 0) entry.passwordFile = word.substr(16);
  }
  // The entry shows the FTP ID of the first job that names one; FTP IDs named by later jobs are
  // not kept.
  for (const std::string& job : entry.jobs) {
    const JobKeyParts parts = ReadJobKey(job);
    if (!parts.ftpId.empty()) {
      entry.ftpId = parts.ftpId;
      break;
    }
  }
}

// A record counts when it is not a test run, has the same store path, and some job agrees with it
// on every part that job names; unnamed parts match anything. For example, "UpLoadSite" matches
// any upload record of FTP ID "site", in any case, whatever its job names.
bool RecordRanEntry(const RunRecord& record, const ScheduleEntry& entry) {
  if (record.outcome == RecordOutcome::Test || record.store != entry.store) return false;
  for (const std::string& job : entry.jobs) {
    const JobKeyParts parts = ReadJobKey(job);
    if (!parts.ftpId.empty() && !SameText(parts.ftpId, record.ftpId)) continue;
    if (!parts.direction.empty() &&
        !SameText(parts.direction, record.direction == "upload" ? "UpLoad" : "DownLoad"))
      continue;
    if (!parts.job.empty() &&
        std::none_of(record.jobs.begin(), record.jobs.end(),
                     [&](const std::string& name) { return SameText(name, parts.job); }))
      continue;
    return true;
  }
  return false;
}

void MarkAgainstStoreAndRuns(ScheduleEntry& entry, const std::vector<RunRecord>& records) {
  // An empty store path counts as missing. Jobs are checked only against a store that exists, so a
  // gone store does not also flag every job.
  entry.storeMissing = entry.store.empty() || access(entry.store.c_str(), F_OK) != 0;
  if (!entry.storeMissing)
    for (const std::string& job : entry.jobs)
      if (!StoreHoldsJob(entry.store, job)) entry.jobsMissing = true;
  // Records are oldest first, so walking from the back finds the most recent matching run.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (RecordRanEntry(*record, entry)) {
      entry.lastOutcome = std::string(OutcomeWord(record->outcome));
      entry.lastStarted = record->started;
      break;
    }
  }
}

}  // namespace

std::vector<std::string> ScheduleNames(ScheduleContext& context) {
  const std::set<std::string> units = UnitNames(context.unitDir);
  std::vector<std::string> names(units.begin(), units.end());
  bool ok = true;
  // Names from both schedulers are gathered, so a new name avoids either kind. Cron names follow
  // the sorted unit names.
  for (const auto& entry : MarkedEntries(ReadCrontab(context.tools, ok)))
    names.push_back(entry.name);
  return names;
}

std::vector<ScheduleEntry> ListSchedules(ScheduleContext& context,
                                         const std::vector<RunRecord>& records) {
  std::vector<ScheduleEntry> entries;
  // Asked once for the whole list. Without an answering manager, every unit keeps active false and
  // nextRun "".
  const bool manager = ManagerAnswers(context.tools);
  for (const std::string& name : UnitNames(context.unitDir)) {
    ScheduleEntry entry;
    entry.name = name;
    entry.scheduler = Scheduler::Systemd;
    const std::string timer = context.unitDir + name + ".timer";
    const std::string service = context.unitDir + name + ".service";
    // Only files that exist are listed, since a schedule can be found through just one of them.
    for (const std::string& file : {timer, service})
      if (access(file.c_str(), F_OK) == 0) entry.files.push_back(file);
    entry.calendar = UnitValue(FileText(timer), "OnCalendar");
    // A service whose ExecStart cannot be split into words leaves jobs, store and user empty.
    if (const auto words = SystemdWords(UnitValue(FileText(service), "ExecStart")))
      ReadCommand(*words, entry);
    if (manager) {
      const ToolRun run =
          context.tools.Run({"systemctl", "--user", "show", "--property=ActiveState",
                             "--property=NextElapseUSecRealtime", name + ".timer"});
      std::istringstream lines(run.out);
      for (std::string line; std::getline(lines, line);) {
        if (line == "ActiveState=active") entry.active = true;
        if (line.rfind("NextElapseUSecRealtime=", 0) == 0) entry.nextRun = Trim(line.substr(23));
      }
      // A timer that is not active has its elapse time dropped, so the list says the timer is not
      // started instead.
      if (!entry.active) entry.nextRun.clear();
    }
    MarkAgainstStoreAndRuns(entry, records);
    entries.push_back(entry);
  }
  bool ok = true;
  for (const MarkedCronEntry& marked : MarkedEntries(ReadCrontab(context.tools, ok))) {
    ScheduleEntry entry;
    entry.name = marked.name;
    entry.scheduler = Scheduler::Cron;
    entry.calendar = marked.calendar;
    // A cron line counts as active while it is in the crontab. Its next run is computed below from
    // the calendar, not asked of the cron service.
    entry.active = true;
    // Five fields, then the command.
    std::istringstream fields(marked.line);
    std::string field;
    // Skips the five whitespace-separated time fields; getline then takes the rest of the line,
    // leading space included, which is trimmed before splitting.
    for (int i = 0; i < 5; ++i) fields >> field;
    std::string command;
    std::getline(fields, command);
    if (const auto words = CronWords(Trim(command))) ReadCommand(*words, entry);
    // Asks for one elapse after context.now; a calendar that fails the check leaves nextRun "".
    const CalendarCheck check = CheckCalendarHere(marked.calendar, 1, context.now);
    if (check.ok && !check.nextElapses.empty()) entry.nextRun = check.nextElapses.front();
    MarkAgainstStoreAndRuns(entry, records);
    entries.push_back(entry);
  }
  return entries;
}

std::string ScheduleListText(const std::vector<ScheduleEntry>& entries) {
  if (entries.empty()) return "No schedules.\n";
  std::string text;
  for (const ScheduleEntry& entry : entries) {
    std::string jobs;
    for (const std::string& job : entry.jobs) jobs += (jobs.empty() ? "" : ", ") + job;
    text += entry.name + "  (" + SchedulerWord(entry.scheduler) + ")\n";
    text += "  calendar: " + entry.calendar + "\n";
    if (!entry.nextRun.empty())
      text += "  next run: " + entry.nextRun + "\n";
    else if (entry.scheduler == Scheduler::Systemd && !entry.active)
      text += "  next run: not known (the timer is not started)\n";
    text += "  jobs:     " + jobs + "\n";
    if (!entry.ftpId.empty()) text += "  FTP ID:   " + entry.ftpId + "\n";
    if (!entry.userId.empty()) text += "  user ID:  " + entry.userId + "\n";
    text += "  store:    " + entry.store + "\n";
    // An empty lastOutcome means no record matched, and it is shown as "never".
    text += "  last run: " +
            (entry.lastOutcome.empty() ? std::string("never")
                                       : entry.lastOutcome + ", started " + entry.lastStarted) +
            "\n";
    if (entry.storeMissing) text += "  STALE: the store no longer exists\n";
    if (entry.jobsMissing) text += "  STALE: a job is no longer in the store\n";
  }
  return text;
}

RemoveResult RemoveSchedule(const std::string& given, ScheduleContext& context) {
  RemoveResult result;
  // Preset so every early return below reports an unknown name; it is cleared only on success.
  result.error = "there is no schedule named \"" + given + "\" (`ostrel --schedules` lists them)";
  // A name with '/' could reach outside the unit folder, and an empty name matches nothing; both
  // are reported as unknown.
  if (given.empty() || given.find('/') != std::string::npos) return result;
  // "up-site" names ostrel-up-site as well.
  const std::string name = given.rfind(kPrefix, 0) == 0 ? given : kPrefix + given;
  // Units are searched before the crontab, so a name used by both is removed from systemd only.
  if (UnitNames(context.unitDir).count(name)) {
    result.found = true;
    const std::string timer = name + ".timer";
    if (ManagerAnswers(context.tools)) {
      const ToolRun run = context.tools.Run({"systemctl", "--user", "disable", "--now", timer});
      // A timer the manager never loaded cannot be disabled, and need not be.
      if (run.status != 0 && run.err.find("not loaded") == std::string::npos &&
          run.err.find("does not exist") == std::string::npos) {
        result.error =
            "`systemctl --user disable --now " + timer + "` failed: " + ToolReason(run.err);
        return result;
      }
    }
    for (const std::string& file : {context.unitDir + timer, context.unitDir + name + ".service"}) {
      // A missing file is accepted because a schedule may have only one of the two, and it is
      // still reported as removed.
      if (unlink(file.c_str()) != 0 && errno != ENOENT) {
        result.error = "cannot remove " + file + ": " + std::strerror(errno);
        return result;
      }
      result.text += "Removed " + file + "\n";
    }
    // The reload makes the manager drop the units just deleted.
    if (ManagerAnswers(context.tools)) context.tools.Run({"systemctl", "--user", "daemon-reload"});
    result.ok = true;
    result.error.clear();
    return result;
  }
  bool readable = true;
  const std::string crontab = ReadCrontab(context.tools, readable);
  if (!readable) {
    result.error = "cannot read your crontab to look for \"" + name + "\"";
    return result;
  }
  // Yields nothing when no marked line has that name, which leaves found false and the preset
  // error.
  const auto without = CrontabWithout(crontab, name);
  if (!without) return result;
  result.found = true;
  // The whole crontab, less that line, is written back through "crontab -", which reads standard
  // input.
  const ToolRun written = context.tools.Run({"crontab", "-"}, *without);
  if (!written.started || written.status != 0) {
    result.error = "crontab refused the change: " + ToolReason(written.err + written.out);
    return result;
  }
  result.ok = true;
  result.error.clear();
  result.text = "Removed " + name + " from your crontab\n";
  return result;
}

}  // namespace ostrel
