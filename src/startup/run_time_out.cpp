#include "startup/run_time_out.h"

#include <algorithm>
#include <charconv>

namespace ostrel {
namespace {

constexpr std::string_view kOption = "--timeout=";

// A whole, non-negative number of seconds and nothing else.
std::optional<int> Seconds(std::string_view text) {
  int value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ParseRunTimeOut(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  return Seconds(text);
}

std::optional<int> ReadRunTimeOut(const TIniFile& store) {
  return ParseRunTimeOut(store.ReadString("Options", "RunTimeOut", ""));
}

std::string RunTimeOutFaultText(const std::string& stored) {
  return "The run time-out \"" + stored +
         "\" ([Options] RunTimeOut) is not a whole number of seconds, so the run did not "
         "start.\rCorrect \"Run time-out\" on Setup form Options page (empty or 0 means no limit).";
}

std::optional<int> TakeTimeOutOption(std::vector<std::string>& args, std::string& error) {
  std::optional<int> seconds;
  error.clear();
  std::erase_if(args, [&](const std::string& arg) {
    if (arg.compare(0, kOption.size(), kOption) != 0) return false;
    seconds = Seconds(std::string_view(arg).substr(kOption.size()));
    if (!seconds) error = "ostrel: " + arg + ": the time-out must be a whole number of seconds\n";
    return true;
  });
  if (!error.empty()) return std::nullopt;
  return seconds;
}

}  // namespace ostrel
