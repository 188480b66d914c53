// Start-up options that carry a whole number for one run (--timeout=,
// --retries=). They are taken out of the arguments before the classic
// parameters are read, so that those never see them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// A whole number from 0 up and nothing else: "2s", "2.5", "-1", "" or "abc"
// is none.
std::optional<int> WholeNumber(std::string_view text);

// Takes every OPTION=VALUE (option is "--name=") out of args; the last one
// counts. Empty when there is none. When a value is not a whole number from
// 0 up, error says so ("ostrel: ARG: " + mustBe) and nothing is returned.
std::optional<int> TakeNumberOption(std::vector<std::string>& args, std::string_view option,
                                    std::string_view mustBe, std::string& error);

}  // namespace ostrel
