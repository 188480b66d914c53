/*
 * Checks a calendar expression and turns a normalized one into cron's five fields. CheckCalendar
 * prefers systemd-analyze and reads the normalized form and next elapses from the labelled lines
 * of its report. It falls back to CheckCalendarHere when the program is absent or cannot be
 * started; that path uses ParseCalendar, NormalizedCalendar and NextElapses. CronFields parses the
 * normalized text again, refuses what a crontab line cannot say, and builds the fields with
 * CronField.
 */
#include "schedule/calendar.h"

#include <sstream>

#include "schedule/calendar_pattern.h"
#include "schedule/scheduler_tools.h"
#include "util/strbox.h"

namespace ostrel {

namespace {


// What follows "label:" on a line of systemd-analyze's report, or nullopt.
std::optional<std::string> Labelled(const std::string& line, const std::string& label) {
  const std::string trimmed = Trim(line);
  // rfind at position 0 only tests whether the label starts the line.
  if (trimmed.rfind(label, 0) != 0) return std::nullopt;
  return Trim(trimmed.substr(label.size()));
}


std::string CronField(const CalendarField& field, int min, int max) {
  if (field.any) return "*";
  std::string text;
  for (const auto& part : field.parts) {
    if (!text.empty()) text += ",";
    if (part.step > 1 && part.from == min && part.to == max)
      text += "*";
    else if (part.from == part.to)
      text += std::to_string(part.from);
    else
      text += std::to_string(part.from) + "-" + std::to_string(part.to);
    if (part.step > 1) text += "/" + std::to_string(part.step);
  }
  return text;
}

}  // namespace

CalendarCheck CheckCalendarHere(const std::string& expression, int iterations, std::time_t now) {
  CalendarCheck check;
  const auto pattern = ParseCalendar(expression, check.reason);
  if (!pattern) return check;
  check.ok = true;
  check.normalized = NormalizedCalendar(*pattern);
  for (std::time_t when : NextElapses(*pattern, now, iterations))
    check.nextElapses.push_back(ElapseText(when));
  return check;
}

CalendarCheck CheckCalendar(const std::string& expression, int iterations, SchedulerTools& tools,
                            std::time_t now) {
  if (!tools.Has("systemd-analyze")) return CheckCalendarHere(expression, iterations, now);
  CalendarCheck check;
  // systemd-analyze reads a line break as the end of the expression; a unit
  // file would read the rest as a setting of its own.
  for (char c : expression) {
    if (c == '\n' || c == '\r') {
      check.reason = "it holds a line break";
      return check;
    }
  }
  // At least one iteration is asked for, even when iterations is below 1.
  const ToolRun run = tools.Run({"systemd-analyze", "calendar",
                                 "--iterations=" + std::to_string(iterations < 1 ? 1 : iterations),
                                 "--", expression});
  // A program that is found but cannot be started is treated as absent.
  if (!run.started) return CheckCalendarHere(expression, iterations, now);
  if (run.status != 0) {
    check.reason = ToolReason(run.err);
    if (check.reason.empty()) check.reason = "systemd-analyze refused it";
    return check;
  }
  std::istringstream lines(run.out);
  // After the "Next elapse:" line, later elapses come as "Iter. #2: ..." lines. Their text after
  // the first colon is kept, which is the whole time as systemd prints it.
  for (std::string line; std::getline(lines, line);) {
    if (const auto normalized = Labelled(line, "Normalized form:")) {
      check.normalized = *normalized;
    } else if (const auto next = Labelled(line, "Next elapse:")) {
      // "never" means no elapse remains, so nothing is added.
      if (*next != "never") check.nextElapses.push_back(*next);
    } else if (Trim(line).rfind("Iter. #", 0) == 0) {
      const std::string text = Trim(line);
      const std::size_t colon = text.find(':');
      if (colon != std::string::npos) check.nextElapses.push_back(Trim(text.substr(colon + 1)));
    }
  }
  // A report with no normalized form is refused even when the program exited with 0.
  check.ok = !check.normalized.empty();
  if (!check.ok) check.reason = "systemd-analyze gave no normalized form";
  if (static_cast<int>(check.nextElapses.size()) > iterations) check.nextElapses.resize(iterations);
  return check;
}

// Example: "Mon..Fri *-*-* 06:30:00" gives "30 6 * * 1-5".
std::optional<std::string> CronFields(const std::string& normalized, std::string& reason) {
  std::string why;
  const auto pattern = ParseCalendar(normalized, why);
  if (!pattern) {
    reason = "cron cannot run \"" + normalized + "\": " + why;
    return std::nullopt;
  }
  const auto refuse = [&](const std::string& text) {
    reason = "cron cannot run \"" + normalized + "\": " + text;
    return std::nullopt;
  };
  // The seconds must be exactly {0}; "*" or any other list is refused.
  if (pattern->seconds.any || pattern->seconds.values != std::vector<int>{0})
    return refuse("cron starts jobs on whole minutes only (seconds must be 00)");
  if (!pattern->years.any) return refuse("cron has no field for years");
  // cron runs a line whose day of the month and weekday are both given on
  // either; systemd only on both.
  if (!pattern->days.any && !pattern->weekdays.any)
    return refuse("cron reads a day of the month and a weekday as either, not both");
  return CronField(pattern->minutes, 0, 59) + " " + CronField(pattern->hours, 0, 23) + " " +
         CronField(pattern->days, 1, 31) + " " + CronField(pattern->months, 1, 12) + " " +
         CronField(pattern->weekdays, 1, 7);
}

}  // namespace ostrel
