// The time-out for a hung FTP program: [Options] "RunTimeOut" in the store,
// and --timeout=SECONDS for one run. Seconds; 0 means no limit, which is
// what a store without the option gets, so nothing changes for it. Only a
// whole number of seconds counts: "2s", "2.5", "-1" or "abc" is refused,
// never read as "no limit".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

// Seconds as the store and the Setup dialog's box hold them: blanks around
// are ignored and empty is 0 (no limit); nothing when the text is not a
// whole number of seconds.
std::optional<int> ParseRunTimeOut(std::string_view text);

// [Options] "RunTimeOut": 0 when missing or empty; nothing when the stored
// value is not a whole number of seconds (the run must not start then).
std::optional<int> ReadRunTimeOut(const TIniFile& store);

// The message for a stored RunTimeOut that is not a whole number of seconds.
std::string RunTimeOutFaultText(const std::string& stored);

// Takes every --timeout=SECONDS out of args (the last one counts). Empty when
// there is none; error set when a value is not a whole number of seconds.
std::optional<int> TakeTimeOutOption(std::vector<std::string>& args, std::string& error);

}  // namespace ostrel
