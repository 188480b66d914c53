// Help topics by help context number. The map is a text file shipped with the
// help pages ("contexts.txt"), one topic a line:
//   113  viewer.html#viewer    the script viewer
// blank lines and lines starting with "#" are skipped; what follows the page
// is a note for whoever keeps the file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ostrel {

constexpr const char* kHelpMapFile = "contexts.txt";
constexpr const char* kHelpContentsPage = "index.html";
constexpr const char* kHelpIndexPage = "keywords.html";

// Context number to page (with its "#anchor" when it has one). A line whose
// number does not read is skipped; the first line for a number wins.
std::map<int, std::string> ParseHelpMap(const std::string& text);

// The first of candidates that holds the contents page, ending in "/"; empty
// when none does. Empty candidates are skipped.
std::string FindHelpDirectory(const std::vector<std::string>& candidates);

}  // namespace ostrel
