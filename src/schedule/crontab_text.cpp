/*
 * Reads and edits Ostrel's schedule entries in crontab text; each entry is a marker comment
 * holding the name and calendar, followed by the cron line. Lines keeps every line with its own
 * ending so the text can be rebuilt byte for byte. ReadMarker recognises a marker, and
 * MarkedEntries and CrontabWithout pair it with the line below. CrontabWith only appends, so
 * adding a name already present gives two entries.
 */
#include "schedule/crontab_text.h"

namespace ostrel {

namespace {

constexpr const char* kMarker = "# ostrel-schedule ";

// The crontab's lines, each with its line end, so that joining them gives
// the text back byte for byte.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

std::string WithoutEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The name and calendar of a marker line, or nullopt.
std::optional<MarkedCronEntry> ReadMarker(const std::string& line) {
  const std::string text = WithoutEnd(line);
  if (text.rfind(kMarker, 0) != 0) return std::nullopt;
  const std::string rest = text.substr(std::string(kMarker).size());
  // Without ": ", the whole rest is the name and the calendar stays empty. A name that holds a
  // space is not read as a marker.
  const std::size_t colon = rest.find(": ");
  MarkedCronEntry entry;
  entry.name = rest.substr(0, colon);
  if (colon != std::string::npos) entry.calendar = rest.substr(colon + 2);
  if (entry.name.empty() || entry.name.find(' ') != std::string::npos) return std::nullopt;
  return entry;
}

}  // namespace

std::string CronMarker(const std::string& name, const std::string& calendar) {
  return kMarker + name + ": " + calendar;
}

std::vector<MarkedCronEntry> MarkedEntries(const std::string& crontab) {
  std::vector<MarkedCronEntry> entries;
  const auto lines = Lines(crontab);
  // A marker on the last line has no entry below it and is not reported. After each pair the entry
  // line is skipped, so it is never read as a marker.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (auto entry = ReadMarker(lines[i])) {
      entry->line = WithoutEnd(lines[i + 1]);
      entries.push_back(*entry);
      ++i;
    }
  }
  return entries;
}

std::string CrontabWith(const std::string& crontab, const MarkedCronEntry& entry) {
  std::string text = crontab;
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + CronMarker(entry.name, entry.calendar) + "\n" + entry.line + "\n";
}

std::optional<std::string> CrontabWithout(const std::string& crontab, const std::string& name) {
  const auto lines = Lines(crontab);
  std::string text;
  bool found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto marker = ReadMarker(lines[i]);
    // Every marker with this name is removed together with the line after it; a marker with no
    // following line is kept.
    if (marker && marker->name == name && i + 1 < lines.size()) {
      found = true;
      ++i;
      continue;
    }
    text += lines[i];
  }
  if (!found) return std::nullopt;
  return text;
}

}  // namespace ostrel
