// How often a connection that failed before anything was sent is tried
// again: [Options] "ConnectRetries" (0 by default) and "ConnectRetryDelay"
// (seconds before the first new try, 10 by default; ostrel-ftp doubles it
// each try up to 300), and --retries=N for one run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

constexpr int kLongestRetryDelay = 300;  // seconds; the adapter's doubling stops there too

// The values as the Options page holds them, blanks around ignored; empty
// means the default. Nothing when the text is no whole number from 0 up
// (retries) or from 1 to kLongestRetryDelay (delay).
std::optional<int> ParseConnectRetries(std::string_view text);
std::optional<int> ParseConnectRetryDelay(std::string_view text);

// Takes every --retries=N out of args (the last one counts). Empty when there
// is none; error set when a value is not a whole number from 0 up.
std::optional<int> TakeRetriesOption(std::vector<std::string>& args, std::string& error);

}  // namespace ostrel
