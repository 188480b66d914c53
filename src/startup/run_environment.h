// How this process meets its surroundings before any window exists: whether
// a display is there, where messages go without one, and the GNU-style
// options that print and exit.
#pragma once

#include <functional>
#include <string>

namespace ostrel {

using GetEnv = std::function<const char*(const char*)>;

// How a named display is tried: each gets the variable's value and says
// whether that display accepts a connection. Tests stand in for real ones.
struct DisplayProbe {
  std::function<bool(const std::string&)> x11;      // DISPLAY
  std::function<bool(const std::string&)> wayland;  // WAYLAND_DISPLAY
};
// Real connections, Wayland's socket under $XDG_RUNTIME_DIR.
DisplayProbe RealDisplayProbe(const GetEnv& env);

// A display is there when DISPLAY or WAYLAND_DISPLAY names one that accepts a
// connection and Qt is not asked for its offscreen platform. With Qt asked
// for "xcb" or "wayland" only that kind counts.
bool HasDisplay(const GetEnv& env, const DisplayProbe& probe);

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

}  // namespace ostrel
