/*
 * Parses the help context map into context numbers and pages, and picks the help directory from a
 * list of candidates.
 */
#include "ui/help/help_map.h"

#include <charconv>
#include <sstream>

#include "platform/file_writer.h"

namespace ostrel {

std::map<int, std::string> ParseHelpMap(const std::string& text) {
  std::map<int, std::string> map;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, page;
    // A line with fewer than two fields, or whose number starts with "#", is skipped; anything
    // after the page is never read.
    if (!(fields >> number >> page) || number[0] == '#') continue;
    int context = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), context);
    // A partly numeric field such as "12a" is rejected, not read as 12.
    if (ec != std::errc() || end != number.data() + number.size()) continue;
    // emplace does not overwrite, so the first page given for a number is kept.
    map.emplace(context, page);
  }
  return map;
}

std::string FindHelpDirectory(const std::vector<std::string>& candidates) {
  for (std::string dir : candidates) {
    if (dir.empty()) continue;
    if (dir.back() != '/') dir += '/';
    if (FileExists(dir + kHelpContentsPage)) return dir;
  }
  return {};
}

}  // namespace ostrel
