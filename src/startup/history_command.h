// `ostrel --history[=N] [--json]`: the last runs from the run log, printed
// without a display and without opening a store.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel {

struct HistoryRequest {
  int count = 20;
  bool json = false;
};

// What args ask for: nullopt when they do not ask for the history; error
// set (a line for stderr) when they ask wrongly.
std::optional<HistoryRequest> HistoryOption(const std::vector<std::string>& args,
                                            std::string& error);

// Prints the history kept in stateDir; returns the exit status (2 when the
// run log cannot be read).
int PrintHistory(const std::string& stateDir, const HistoryRequest& request, std::ostream& out,
                 std::ostream& err);

}  // namespace ostrel
