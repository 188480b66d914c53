/*
 * Parses the stored run time-out and the --timeout= option into whole seconds, where 0 means no
 * limit.
 */
#include "startup/run_time_out.h"

#include "startup/number_option.h"

namespace ostrel {

std::optional<int> ParseRunTimeOut(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // Bytes up to and including space, tabs among them, are trimmed from both ends first. So " 30\t"
  // reads as 30, and an all-blank value reads as 0 (no limit).
  if (text.empty()) return 0;
  return WholeNumber(text);
}

std::optional<int> ReadRunTimeOut(const TIniFile& store) {
  return ParseRunTimeOut(store.ReadString("Options", "RunTimeOut", ""));
}

std::string RunTimeOutFaultText(const std::string& stored) {
  return "The run time-out \"" + stored +
         "\" ([Options] RunTimeOut) is not a whole number of seconds, so the run did not "
         "start.\rCorrect \"Run time-out\" on Setup form Options page (empty or 0 means no limit).";
}

// "--timeout=0" is accepted as 0, which means no limit, not as a failure.
std::optional<int> TakeTimeOutOption(std::vector<std::string>& args, std::string& error) {
  return TakeNumberOption(args, "--timeout=", "the time-out must be a whole number of seconds",
                          error);
}

}  // namespace ostrel
