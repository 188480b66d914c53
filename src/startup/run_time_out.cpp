#include "startup/run_time_out.h"

#include <algorithm>
#include <charconv>

namespace ostrel {
namespace {

constexpr std::string_view kOption = "--timeout=";

std::optional<int> Seconds(std::string_view text) {
  int value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

int ReadRunTimeOut(const TIniFile& store) {
  return Seconds(store.ReadString("Options", "RunTimeOut", "")).value_or(0);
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
