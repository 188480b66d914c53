/*
 * Parses calendar expressions into value sets for each field, writes them back as systemd's
 * normalized text, and computes when they next elapse. ParseCalendar splits the expression into
 * whitespace tokens and reads, in this order, an optional weekday list, an optional date and an
 * optional time. ParseField and ParseWeekdays record each field's parts as written, then Fill
 * expands them into sorted unique values. NormalizedCalendar prints the parts, while Matches and
 * NextElapses use the expanded values, so both must come from the same parse. NextElapses walks
 * day by day in local time and tries every hour, minute and second the pattern allows.
 */
#include "schedule/calendar_pattern.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

namespace ostrel {

namespace {

// Indexed by weekday number minus 1, where 1 is Monday.
constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A limit of four digits keeps the value inside int and still allows years up to 2199. Signs and
// spaces are refused.
std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Takes short and full English names in any case; Monday is 1 and Sunday is 7.
std::optional<int> DayNumber(const std::string& text) {
  static const std::map<std::string, int> names = {
      {"mon", 1},       {"monday", 1},   {"tue", 2},      {"tuesday", 2}, {"wed", 3},
      {"wednesday", 3}, {"thu", 4},      {"thursday", 4}, {"fri", 5},     {"friday", 5},
      {"sat", 6},       {"saturday", 6}, {"sun", 7},      {"sunday", 7}};
  const auto found = names.find(Lower(text));
  if (found == names.end()) return std::nullopt;
  return found->second;
}

// Example: parts 0..59/15 and 30..30 give the values 0, 15, 30, 45, with the duplicate 30 dropped.
// Matches relies on this order for its binary search.
void Fill(CalendarField& field) {
  std::vector<int> values;
  for (const auto& part : field.parts)
    for (int v = part.from; v <= part.to; v += part.step) values.push_back(v);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  field.values = values;
  field.any = false;
}

// "*", or a comma list of N, N..M, N/S, N..M/S, */S.
bool ParseField(const std::string& text, int min, int max, const char* what, CalendarField& field,
                std::string& reason) {
  // The reset means nothing from the field's earlier contents remains, and "*" leaves the field
  // matching any value.
  field = CalendarField{};
  if (text == "*") return true;
  for (const std::string& item : SplitOn(text, ",")) {
    CalendarField::Part part;
    std::string range = item;
    const std::size_t slash = item.find('/');
    if (slash != std::string::npos) {
      const auto step = Number(item.substr(slash + 1));
      // A step of 0 would never advance Fill's loop, so it is refused like a missing step.
      if (!step || *step == 0) {
        reason = std::string("the ") + what + " \"" + item + "\" has no valid repetition after /";
        return false;
      }
      part.step = *step;
      range = item.substr(0, slash);
    }
    const std::size_t dots = range.find("..");
    if (range == "*" && slash != std::string::npos) {
      part.from = min;
      part.to = max;
    } else if (dots != std::string::npos) {
      const auto from = Number(range.substr(0, dots));
      const auto to = Number(range.substr(dots + 2));
      if (!from || !to) {
        reason = std::string("the ") + what + " \"" + item + "\" is not a number or range";
        return false;
      }
      part.from = *from;
      part.to = *to;
    } else {
      const auto value = Number(range);
      if (!value) {
        reason = std::string("the ") + what + " \"" + item + "\" is not a number or range";
        return false;
      }
      part.from = *value;
      // "N/S" runs from N up to the field's end, so "5/20" in minutes means 5, 25, 45.
      part.to = slash != std::string::npos ? max : *value;
    }
    // Bounds are checked after the step is read, so "60/5" in minutes is refused as outside 0..59.
    if (part.from < min || part.to > max || part.from > part.to) {
      reason = std::string("the ") + what + " \"" + item + "\" is outside " + std::to_string(min) +
               ".." + std::to_string(max);
      return false;
    }
    field.parts.push_back(part);
  }
  Fill(field);
  return true;
}

bool ParseWeekdays(const std::string& text, CalendarField& field, std::string& reason) {
  field = CalendarField{};
  for (const std::string& item : SplitOn(text, ",")) {
    CalendarField::Part part;
    const std::size_t dots = item.find("..");
    // With no "..", substr(0, npos) is the whole item and to equals from.
    const auto from = DayNumber(item.substr(0, dots));
    const auto to = dots == std::string::npos ? from : DayNumber(item.substr(dots + 2));
    if (!from || !to) {
      reason = "\"" + item + "\" is not a weekday (Mon, Tue, ... Sun)";
      return false;
    }
    // Mon..Sun is accepted; Sat..Mon is refused, not wrapped around the week.
    if (*from > *to) {
      reason = "the weekday range \"" + item + "\" runs backwards";
      return false;
    }
    part.from = *from;
    part.to = *to;
    field.parts.push_back(part);
  }
  Fill(field);
  return true;
}

// Pads with zeros to width, so 6 at width 2 gives "06".
std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string FieldText(const CalendarField& field, int max, int width) {
  if (field.any) return "*";
  std::string text;
  for (const auto& part : field.parts) {
    if (!text.empty()) text += ",";
    text += Padded(part.from, width);
    // A step that runs to the field's end is written as start/step, such as 00/15 for minutes,
    // which ParseField reads back as the same part.
    if (part.step > 1 && part.to == max) {
      text += "/" + std::to_string(part.step);
    } else {
      if (part.to != part.from) text += ".." + Padded(part.to, width);
      if (part.step > 1) text += "/" + std::to_string(part.step);
    }
  }
  return text;
}

// An empty result means the word is not a shorthand.
std::string Shorthand(const std::string& word) {
  static const std::map<std::string, std::string> forms = {
      {"minutely", "*-*-* *:*:00"},
      {"hourly", "*-*-* *:00:00"},
      {"daily", "*-*-* 00:00:00"},
      {"weekly", "Mon *-*-* 00:00:00"},
      {"monthly", "*-*-01 00:00:00"},
      {"yearly", "*-01-01 00:00:00"},
      {"annually", "*-01-01 00:00:00"},
      {"quarterly", "*-01,04,07,10-01 00:00:00"},
      {"semiannually", "*-01,07-01 00:00:00"}};
  const auto found = forms.find(Lower(word));
  return found == forms.end() ? "" : found->second;
}

}  // namespace

bool CalendarField::Matches(int value) const {
  // An "any" field matches without looking at values; otherwise values must be sorted.
  return any || std::binary_search(values.begin(), values.end(), value);
}

std::optional<CalendarPattern> ParseCalendar(const std::string& expression, std::string& reason) {
  for (char c : expression) {
    // Line breaks, tabs and other control characters are refused before the text is split on
    // whitespace.
    if (std::iscntrl(static_cast<unsigned char>(c))) {
      reason = "it holds a control character";
      return std::nullopt;
    }
  }
  std::istringstream words(expression);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  if (tokens.empty()) {
    reason = "it is empty";
    return std::nullopt;
  }
  // A lone shorthand is replaced by its full form and parsed again, so "daily" yields the same
  // pattern as "*-*-* 00:00:00".
  if (tokens.size() == 1 && !Shorthand(tokens[0]).empty()) {
    return ParseCalendar(Shorthand(tokens[0]), reason);
  }
  CalendarPattern pattern;
  // With no time token, the hour, minute and second stay fixed at 0, so "Mon" alone means Mondays
  // at 00:00:00. Years, months, days and weekdays stay "any".
  pattern.hours = pattern.minutes = pattern.seconds = CalendarField{false, {0}, {{0, 0, 1}}};
  std::size_t at = 0;
  // A token that starts with a letter can only be the weekday list.
  if (std::isalpha(static_cast<unsigned char>(tokens[at][0]))) {
    if (!ParseWeekdays(tokens[at], pattern.weekdays, reason)) return std::nullopt;
    ++at;
  }
  // A date is told apart from a time by having a dash and no colon.
  if (at < tokens.size() && tokens[at].find(':') == std::string::npos &&
      tokens[at].find('-') != std::string::npos) {
    const auto parts = SplitOn(tokens[at], "-");
    if (parts.size() != 2 && parts.size() != 3) {
      reason = "the date \"" + tokens[at] + "\" is not YEAR-MONTH-DAY";
      return std::nullopt;
    }
    // With two parts the date is MONTH-DAY and the year stays any; with three parts the first is
    // the year.
    const std::size_t first = parts.size() - 2;
    if (parts.size() == 3 && !ParseField(parts[0], 1970, 2199, "year", pattern.years, reason))
      return std::nullopt;
    if (!ParseField(parts[first], 1, 12, "month", pattern.months, reason) ||
        !ParseField(parts[first + 1], 1, 31, "day", pattern.days, reason))
      return std::nullopt;
    ++at;
  }
  if (at < tokens.size() && tokens[at].find(':') != std::string::npos) {
    const auto parts = SplitOn(tokens[at], ":");
    if (parts.size() != 2 && parts.size() != 3) {
      reason = "the time \"" + tokens[at] + "\" is not HOUR:MINUTE[:SECOND]";
      return std::nullopt;
    }
    if (!ParseField(parts[0], 0, 23, "hour", pattern.hours, reason) ||
        !ParseField(parts[1], 0, 59, "minute", pattern.minutes, reason))
      return std::nullopt;
    if (parts.size() == 3 && !ParseField(parts[2], 0, 59, "second", pattern.seconds, reason))
      return std::nullopt;
    ++at;
  }
  // Nothing was recognised in the first token.
  if (at == 0) {
    reason = "\"" + tokens[0] + "\" is neither a weekday, a date nor a time";
    return std::nullopt;
  }
  // Leftover tokens are extra or out of order, such as a time placed before a date.
  if (at < tokens.size()) {
    reason = "\"" + tokens[at] + "\" is not understood here (weekdays, then date, then time)";
    return std::nullopt;
  }
  return pattern;
}

std::string NormalizedCalendar(const CalendarPattern& pattern) {
  std::string text;
  if (!pattern.weekdays.any) {
    for (const auto& part : pattern.weekdays.parts) {
      if (!text.empty()) text += ",";
      // part.from and part.to are 1..7 here, since ParseWeekdays only produces those.
      text += kDayNames[static_cast<std::size_t>(part.from - 1)];
      if (part.to != part.from)
        text += std::string("..") + kDayNames[static_cast<std::size_t>(part.to - 1)];
    }
    text += " ";
  }
  // The years' maximum of 2199 matches ParseField's bound, so a stepped year prints as start/step.
  text += FieldText(pattern.years, 2199, 4) + "-" + FieldText(pattern.months, 12, 2) + "-" +
          FieldText(pattern.days, 31, 2) + " " + FieldText(pattern.hours, 23, 2) + ":" +
          FieldText(pattern.minutes, 59, 2) + ":" + FieldText(pattern.seconds, 59, 2);
  return text;
}

std::vector<std::time_t> NextElapses(const CalendarPattern& pattern, std::time_t now, int count) {
  std::vector<std::time_t> found;
  std::tm today{};
  // Days are counted from today's local date, and times already past today are dropped later.
  localtime_r(&now, &today);
  const auto valuesOf = [](const CalendarField& field, int min, int max) {
    if (!field.any) return field.values;
    std::vector<int> all;
    for (int v = min; v <= max; ++v) all.push_back(v);
    return all;
  };
  const std::vector<int> hours = valuesOf(pattern.hours, 0, 23);
  const std::vector<int> minutes = valuesOf(pattern.minutes, 0, 59);
  const std::vector<int> seconds = valuesOf(pattern.seconds, 0, 59);
  // Thirty years of days bounds the search for patterns that match rarely or never, such as 02-30.
  for (int dayOffset = 0; dayOffset < 366 * 30 && static_cast<int>(found.size()) < count;
       ++dayOffset) {
    std::tm day{};
    day.tm_year = today.tm_year;
    day.tm_mon = today.tm_mon;
    day.tm_mday = today.tm_mday + dayOffset;
    // Noon with tm_isdst -1 keeps the day itself clear of daylight saving gaps. mktime carries a
    // tm_mday past the month's end into the next month and year.
    day.tm_hour = 12;
    day.tm_isdst = -1;
    if (std::mktime(&day) == -1) continue;
    // tm_wday counts Sunday as 0, while the pattern counts it as 7.
    const int weekday = day.tm_wday == 0 ? 7 : day.tm_wday;
    if (!pattern.weekdays.Matches(weekday) || !pattern.years.Matches(day.tm_year + 1900) ||
        !pattern.months.Matches(day.tm_mon + 1) || !pattern.days.Matches(day.tm_mday))
      continue;
    for (int h : hours) {
      for (int m : minutes) {
        for (int s : seconds) {
          std::tm at = day;
          at.tm_hour = h;
          at.tm_min = m;
          at.tm_sec = s;
          at.tm_isdst = -1;
          // when <= now drops times today that have already passed, including the current second.
          const std::time_t when = std::mktime(&at);
          // A time that the change to summer time skips does not exist.
          if (when == -1 || when <= now || at.tm_hour != h || at.tm_min != m) continue;
          found.push_back(when);
          if (static_cast<int>(found.size()) == count) return found;
        }
      }
    }
  }
  return found;
}

std::string ElapseText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
  // (tm_wday + 6) % 7 maps Sunday's 0 to index 6 and Monday's 1 to index 0.
  return std::string(kDayNames[static_cast<std::size_t>((local.tm_wday + 6) % 7)]) + " " + text;
}

}  // namespace ostrel
