// How this process meets its surroundings before any window exists: whether
// a display is there, where messages go without one, and the GNU-style
// options that print and exit.
#pragma once

#include <functional>
#include <string>

namespace ostrel {

using GetEnv = std::function<const char*(const char*)>;

// A display is there when DISPLAY or WAYLAND_DISPLAY is set and Qt is not
// asked for its offscreen platform.
bool HasDisplay(const GetEnv& env);

// $OSTREL_LOG when set; else, without a display, $XDG_STATE_HOME/ostrel/
// ostrel.log (stateDir given); else "" (messages are shown as dialogs).
std::string InitialLogFile(const GetEnv& env, bool hasDisplay, const std::string& stateDir);

// The list of valid start-up parameters, as /? shows it ("\r" line breaks).
std::string ValidParametersText();
// --help text: usage and the parameter list, with '\n' line ends.
std::string HelpText();
// --version text, one line.
std::string VersionText();

constexpr const char* kNoDisplayMessage =
    "No display: only unattended runs (/R) can run without a display.";

// Exit statuses of the process.
enum ExitStatus { kExitOk = 0, kExitRunFault = 1, kExitRejected = 2, kExitClientFailed = 3 };

}  // namespace ostrel
