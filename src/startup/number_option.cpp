/*
 * Reads non-negative decimal integers from option text, and pulls --name=VALUE options out of an
 * argument list. TakeNumberOption runs each matching argument's value through WholeNumber and
 * removes every match, good or bad.
 */
#include "startup/number_option.h"

#include <algorithm>
#include <charconv>

namespace ostrel {

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow (result_out_of_range), trailing text such as the "s" in "2s", and a negative value
  // all give nullopt.
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

std::optional<int> TakeNumberOption(std::vector<std::string>& args, std::string_view option,
                                    std::string_view mustBe, std::string& error) {
  std::optional<int> number;
  error.clear();
  // Every match is erased and number is overwritten each time, so "--timeout=5 --timeout=7" leaves
  // 7 and no --timeout= argument behind.
  std::erase_if(args, [&](const std::string& arg) {
    if (arg.compare(0, option.size(), option) != 0) return false;
    number = WholeNumber(std::string_view(arg).substr(option.size()));
    // The first bad value is the one named; a later good one does not hide it.
    if (!number && error.empty()) error = "ostrel: " + arg + ": " + std::string(mustBe) + "\n";
    return true;
  });
  if (!error.empty()) return std::nullopt;
  return number;
}

}  // namespace ostrel
