// The time-out for a hung FTP program: [Options] "RunTimeOut" in the store,
// and --timeout=SECONDS for one run. Seconds; 0 means no limit, which is
// what a store without the option gets, so nothing changes for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

// [Options] "RunTimeOut"; 0 when missing, negative or not a number. The store
// is not written: a missing option means no limit.
int ReadRunTimeOut(const TIniFile& store);

// Takes every --timeout=SECONDS out of args (the last one counts). Empty when
// there is none; error set when a value is not a whole number of seconds.
std::optional<int> TakeTimeOutOption(std::vector<std::string>& args, std::string& error);

}  // namespace ostrel
