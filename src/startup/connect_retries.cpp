/*
 * Turns the connect-retry settings and the --retries option into numbers, with defaults for empty
 * text.
 */
#include "startup/connect_retries.h"

#include "startup/number_option.h"

namespace ostrel {
namespace {

// Every byte up to and including a space counts as blank, so tabs and line ends are trimmed too.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<int> ParseConnectRetries(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  return WholeNumber(text);
}

std::optional<int> ParseConnectRetryDelay(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 10;
  const std::optional<int> seconds = WholeNumber(text);
  // Example: "0" and "301" give nothing, "  " gives 10, " 30 " gives 30.
  if (!seconds || *seconds < 1 || *seconds > kLongestRetryDelay) return std::nullopt;
  return seconds;
}

std::optional<int> TakeRetriesOption(std::vector<std::string>& args, std::string& error) {
  return TakeNumberOption(
      args, "--retries=", "the number of retries must be a whole number from 0 up", error);
}

}  // namespace ostrel
