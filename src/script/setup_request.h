// How code below the main window asks for the Setup dialog without knowing
// the window: it names the page memory to open on ("{page},{control}") and
// gets the dialog's outcome back. The main window supplies the one routine
// behind it, which commits what is pending, opens the dialog and refreshes.
#pragma once

#include <functional>
#include <string>

#include "util/dialogs.h"

namespace ostrel {

using SetupRequest = std::function<SetupOutcome(const std::string& page)>;

// Asks through request, or answers Cancelled when nobody can open Setup
// (no main window, as in an unattended run).
inline SetupOutcome AskSetup(const SetupRequest& request, const std::string& page) {
  return request ? request(page) : SetupOutcome::Cancelled;
}

// Whether the request that asked for Setup should start over: only when the
// person kept what they did there. After Cancel nothing changed, and asking
// the same question again would loop for as long as they answer Yes.
inline bool SetupKept(SetupOutcome outcome) { return outcome == SetupOutcome::Accepted; }

}  // namespace ostrel
