/*
 * Turns a ScheduleRequest into either a pair of systemd user units or one marked crontab line.
 * WriteSchedule first validates the request with RequestFault and a calendar check. It then picks
 * a name that is unique across both schedulers and hands off to WriteSystemd or WriteCron. Both
 * writers build the same argument list through ScheduledCommand, quoted for their own scheduler.
 * Refusals come back through Refused with exit status 2. The systemd path writes its files even
 * when no user manager answers, and then prints the commands that start them.
 */
#include "schedule/schedule_request.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "schedule/calendar.h"
#include "schedule/crontab_text.h"
#include "schedule/job_key.h"
#include "schedule/schedule_list.h"
#include "schedule/scheduler_tools.h"
#include "schedule/unit_quoting.h"
#include "util/errors.h"

namespace ostrel {

namespace {

// Cap, in bytes, on the slug part of a schedule name.
constexpr std::size_t kLongestSlug = 48;

// Lower-case letters and digits of text, other runs as one '-'.
std::string Slug(const std::string& text) {
  std::string slug;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The byte < 0x80 test keeps UTF-8 bytes away from isalnum, whose answer for them depends on
    // the locale; such bytes become separators.
    if (byte < 0x80 && std::isalnum(byte)) {
      slug += static_cast<char>(std::tolower(byte));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

// Bytes below 0x20 and DEL count, so a newline in an argument can never split a unit line or the
// crontab line.
bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// Whether arg is a /P= parameter as the start-up parameters read one: the
// letter after its '/', '-' or '%'.
bool IsPasswordParameter(const std::string& arg) {
  // Matches "/P", "-p=x" and "%P x", but not "/PORT=21", whose third character is neither '=' nor
  // ' '.
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-' || arg[0] == '%') &&
         std::toupper(static_cast<unsigned char>(arg[1])) == 'P' &&
         (arg.size() == 2 || arg[2] == '=' || arg[2] == ' ');
}

void MakeFolders(const std::string& dir) {
  // Makes each prefix that ends before a '/', then the whole path: "/a/b/" makes "/a", "/a/b" and
  // "/a/b/". Starting at 1 skips the empty prefix before the root's '/', and folders that already
  // exist are accepted.
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      throw FileIoError("Unable to make the folder " + part + ": " + std::strerror(errno));
  }
}


std::string TimerName(const std::string& name) { return name + ".timer"; }
std::string ServiceName(const std::string& name) { return name + ".service"; }

// A user manager answers systemctl --user; reason says why not when none does.
bool UserManagerAnswers(SchedulerTools& tools, std::string& reason) {
  if (!tools.Has("systemctl")) {
    reason = "systemctl is not installed";
    return false;
  }
  const ToolRun run = tools.Run({"systemctl", "--user", "show-environment"});
  if (run.started && run.status == 0) return true;
  // When the tool gives no reason, a fixed text is used, so the printed advice is never empty.
  reason = ToolReason(run.err);
  if (reason.empty()) reason = "systemctl --user failed";
  return false;
}

std::string UserName() {
  // Falls back to the literal "$USER", which the printed loginctl command leaves for the shell to
  // expand.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
  return "$USER";
}

// Every refusal has ok false and exit status 2.
ScheduleResult Refused(const std::string& error) {
  ScheduleResult result;
  result.exitStatus = 2;
  result.error = error;
  return result;
}

ScheduleResult WriteSystemd(const ScheduleRequest& request, ScheduleContext& context,
                            const std::string& name, const CalendarCheck& check) {
  ScheduleResult result;
  result.name = name;
  result.units = {TimerName(name), ServiceName(name)};
  const std::string timer = context.unitDir + TimerName(name);
  const std::string service = context.unitDir + ServiceName(name);
  try {
    // result.files lists only what was actually written, so the catch deletes exactly those and
    // leaves no half-written pair.
    MakeFolders(context.unitDir);
    context.writer.WriteWhole(service, ServiceUnitText(request, name), 0644);
    result.files.push_back(service);
    context.writer.WriteWhole(timer, TimerUnitText(request, name), 0644);
    result.files.push_back(timer);
  } catch (const FileIoError& e) {
    // Half a schedule is none: the service without its timer goes too.
    for (const auto& file : result.files) unlink(file.c_str());
    return Refused(std::string("nothing was scheduled: ") + e.what());
  }
  // The locally computed next elapse, used whenever systemd cannot give its own.
  const std::string when = check.nextElapses.empty() ? "" : check.nextElapses.front();
  std::string text = "Wrote " + service + "\n  and " + timer + "\n";
  std::string reason;
  // Without a manager the result is still ok with exit status 0, but enabled stays false and the
  // text carries the commands that finish the job.
  if (!UserManagerAnswers(context.tools, reason)) {
    result.ok = true;
    result.nextElapse = when;
    result.text = text + "No systemd user manager answers here (" + reason +
                  "), so the timer is not started yet. Run as this user, in a login session:\n"
                  "  systemctl --user daemon-reload\n"
                  "  systemctl --user enable --now " +
                  TimerName(name) +
                  "\n"
                  "and, for runs while you are logged out:\n"
                  "  loginctl enable-linger " +
                  UserName() +
                  "\n"
                  "Once started it runs \"" +
                  check.normalized + "\"" + (when.empty() ? "" : ", next at " + when) + ".\n";
    return result;
  }
  // daemon-reload must run before enable, so that the manager sees the new files. command[2] is
  // the subcommand named in the error. The first failure stops with exit 2 and keeps the files.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"systemctl", "--user", "daemon-reload"},
        std::vector<std::string>{"systemctl", "--user", "enable", "--now", TimerName(name)}}) {
    const ToolRun run = context.tools.Run(command);
    if (!run.started || run.status != 0) {
      result.exitStatus = 2;
      result.error = text + "but `systemctl --user " + command[2] +
                     "` failed: " + ToolReason(run.err) +
                     "\nThe units are kept; `ostrel --unschedule=" + name + "` removes them.";
      return result;
    }
  }
  const ToolRun next =
      context.tools.Run({"systemctl", "--user", "show", "--property=NextElapseUSecRealtime",
                         "--value", TimerName(name)});
  // Uses systemd's own answer when the query exits 0 and gives text, otherwise the calendar
  // check's.
  result.nextElapse = next.status == 0 && !ToolReason(next.out).empty() ? ToolReason(next.out) : when;
  result.ok = true;
  result.enabled = true;
  result.text = text + "Enabled and started " + TimerName(name) + ": \"" + check.normalized +
                "\", next at " + result.nextElapse + ".\n";
  return result;
}

ScheduleResult WriteCron(const ScheduleRequest& request, ScheduleContext& context,
                         const std::string& name, const CalendarCheck& check) {
  std::string reason;
  // A calendar with no cron form is refused, and systemd is suggested instead.
  const auto fields = CronFields(check.normalized, reason);
  if (!fields) return Refused(reason + "; use systemd (--scheduler=systemd) for it");
  std::string line = *fields;
  // Every argument needs a cron quoting; otherwise nothing is written.
  for (const std::string& arg : ScheduledCommand(request)) {
    const auto quoted = CronQuoted(arg);
    if (!quoted) return Refused("cron cannot pass the argument " + arg + " as it is");
    line += " " + *quoted;
  }
  if (!context.tools.Has("crontab")) return Refused("crontab is not installed");
  const ToolRun listed = context.tools.Run({"crontab", "-l"});
  // crontab -l fails with "no crontab for USER" for a user who has none yet.
  if (!listed.started || (listed.status != 0 && listed.err.find("no crontab") == std::string::npos))
    return Refused("cannot read your crontab: " + ToolReason(listed.err));
  // A user with no crontab yet starts from empty text.
  const std::string current = listed.status == 0 ? listed.out : "";
  const ToolRun written =
      context.tools.Run({"crontab", "-"}, CrontabWith(current, {name, request.calendar, line}));
  if (!written.started || written.status != 0)
    return Refused("crontab refused the new line: " + ToolReason(written.err + written.out));
  ScheduleResult result;
  result.ok = true;
  result.name = name;
  result.nextElapse = check.nextElapses.empty() ? "" : check.nextElapses.front();
  result.text = "Added to your crontab as " + name + ":\n  " + line + "\nNext run at " +
                result.nextElapse + ", if the cron service runs.\n";
  return result;
}

}  // namespace

const char* SchedulerWord(Scheduler scheduler) {
  return scheduler == Scheduler::Cron ? "cron" : "systemd";
}

Scheduler DefaultScheduler(SchedulerTools& tools) {
  // Systemd is chosen when neither tool is installed as well.
  if (!tools.Has("systemctl") && tools.Has("crontab")) return Scheduler::Cron;
  return Scheduler::Systemd;
}

std::string UserUnitDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored; with HOME unset the base becomes "/.config". Trailing
  // slashes are stripped, keeping a lone "/", so one '/' precedes "systemd".
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/systemd/user/";
}

std::string ScheduleName(const ScheduleRequest& request, const std::vector<std::string>& taken) {
  std::string words;
  for (const std::string& value : request.jobs) {
    const JobKeyParts parts = ReadJobKey(value);
    // An FTP ID is preferred over the direction. "Up|UpLoadSite" reads as {Up, UpLoad, Site} and
    // adds " Up Site", which Slug turns into "up-site"; "DownLoad" alone gives "download".
    words += " " + parts.job + " " + (parts.ftpId.empty() ? parts.direction : parts.ftpId);
  }
  std::string slug = Slug(words);
  // Slugging the cut again drops a '-' left at the end of the 48 bytes.
  if (slug.size() > kLongestSlug) slug = Slug(slug.substr(0, kLongestSlug));
  // "job" stands in when no job names anything readable.
  if (slug.empty()) slug = "job";
  const std::set<std::string> used(taken.begin(), taken.end());
  std::string name = "ostrel-" + slug;
  // Suffixes start at 2: if "ostrel-up-site" is taken, then "ostrel-up-site-2", then "-3", and so
  // on.
  for (int n = 2; used.count(name); ++n) name = "ostrel-" + slug + "-" + std::to_string(n);
  return name;
}

std::string ScheduleDescription(const ScheduleRequest& request) {
  std::string text = "Ostrel:";
  bool first = true;
  for (const std::string& value : request.jobs) {
    const JobKeyParts parts = ReadJobKey(value);
    text += first ? " " : ", ";
    first = false;
    // "Up|UpLoadSite" gives "Ostrel: upload job Up of FTP ID Site", and "DownLoad" gives "Ostrel:
    // download jobs"; further jobs follow after ", ".
    const std::string direction = parts.direction == "UpLoad"     ? "upload "
                                  : parts.direction == "DownLoad" ? "download "
                                                                  : "";
    if (!parts.job.empty())
      text += direction + "job " + parts.job;
    else
      text += direction + "jobs";
    if (!parts.ftpId.empty()) text += " of FTP ID " + parts.ftpId;
  }
  return text;
}

std::vector<std::string> ScheduledCommand(const ScheduleRequest& request) {
  // /R and /I= always come first. This is the order written into both the unit and the crontab
  // line, and ReadCommand reads the words back from either.
  std::vector<std::string> args = {request.program, "/R", "/I=" + request.store};
  if (!request.userId.empty()) args.push_back("/U=" + request.userId);
  args.insert(args.end(), request.aliases.begin(), request.aliases.end());
  for (const std::string& job : request.jobs) args.push_back("/J=" + job);
  if (!request.passwordFile.empty()) args.push_back("--password-file=" + request.passwordFile);
  return args;
}

std::string RequestFault(const ScheduleRequest& request) {
  // The checks run in this order, and the first fault found is the one returned.
  if (request.jobs.empty()) return "a schedule needs the job to run: add /J=Job|UpLoadFTP_ID";
  for (const std::string& alias : request.aliases)
    if (IsPasswordParameter(alias))
      return "a schedule keeps no password (/P= would stand in its unit for every user of "
             "the machine to read): give --password-file=FILE or keep it in the keyring";
  if (request.store.empty() || request.store[0] != '/')
    return "the store's path must be absolute: " + request.store;
  if (request.program.empty() || request.program[0] != '/')
    return "the program's path must be absolute: " + request.program;
  if (!request.passwordFile.empty() && request.passwordFile[0] != '/')
    return "the password file's path must be absolute: " + request.passwordFile;
  // The whole command is checked, program, store, user, aliases, jobs and password file, after the
  // path checks have passed.
  for (const std::string& arg : ScheduledCommand(request))
    if (HasControl(arg)) return "an argument holds a control character: " + arg;
  if (HasControl(request.calendar)) return "the calendar holds a control character";
  return "";
}

namespace {

// What both units begin with: how they came and go, and what they run.
std::string UnitHead(const ScheduleRequest& request, const std::string& name) {
  // The description passes through UnitText before it goes into the unit.
  return "# Written by `ostrel --schedule`; `ostrel --unschedule=" + name +
         "` removes it.\n"
         "[Unit]\n"
         "Description=" +
         UnitText(ScheduleDescription(request)) + "\n\n";
}

}  // namespace

std::string TimerUnitText(const ScheduleRequest& request, const std::string& name) {
  return UnitHead(request, name) +
         "[Timer]\n"
         "OnCalendar=" +
         request.calendar +
         "\n"
         // A run missed while the machine was off or the user away is made up.
         "Persistent=true\n"
         "Unit=" +
         ServiceName(name) +
         "\n"
         "\n"
         "[Install]\n"
         "WantedBy=timers.target\n";
}

std::string ServiceUnitText(const ScheduleRequest& request, const std::string& name) {
  std::string exec;
  // Each argument is quoted for systemd, and the arguments are joined by single spaces into one
  // ExecStart line.
  for (const std::string& arg : ScheduledCommand(request))
    exec += (exec.empty() ? "" : " ") + SystemdQuoted(arg);
  return UnitHead(request, name) +
         "[Service]\n"
         "Type=oneshot\n"
         // A desktop session hands its display to the user manager; a
         // scheduled run stays unattended whether or not someone is logged in.
         "UnsetEnvironment=DISPLAY WAYLAND_DISPLAY\n"
         "ExecStart=" +
         exec + "\n";
}

ScheduleResult WriteSchedule(const ScheduleRequest& request, ScheduleContext& context) {
  // Every check runs before any write, so a refusal leaves the unit folder and the crontab
  // unchanged.
  if (const std::string fault = RequestFault(request); !fault.empty()) return Refused(fault);
  const CalendarCheck check = CheckCalendar(request.calendar, 1, context.tools, context.now);
  if (!check.ok)
    return Refused("the calendar \"" + request.calendar + "\" is not valid: " + check.reason);
  // A calendar that is valid but has no future elapse, such as a date already past, is refused.
  if (check.nextElapses.empty())
    return Refused("the calendar \"" + request.calendar + "\" never elapses again");
  // The name is made unique against both the unit folder and the crontab, whichever scheduler is
  // used.
  const std::string name = ScheduleName(request, ScheduleNames(context));
  return request.scheduler == Scheduler::Cron ? WriteCron(request, context, name, check)
                                              : WriteSystemd(request, context, name, check);
}

}  // namespace ostrel
