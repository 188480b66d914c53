// Whether the display that DISPLAY or WAYLAND_DISPLAY names can be reached,
// found out without loading any window system. Cron jobs and ssh sessions
// often carry the DISPLAY of a session that has ended, and the toolkit
// aborts the whole process when it cannot connect.
#pragma once

#include <string>

namespace ostrel {

// True when a connection to the X server named by display ("[host]:n[.screen]")
// is accepted. A local display ("", "unix" or "localhost/unix" as host) is
// tried on the abstract socket and the file x11Dir + "X{n}", any other host on
// TCP port 6000 + n, giving up after timeoutMs. False for a name that is not
// of that form.
bool X11DisplayReachable(const std::string& display, const std::string& x11Dir = "/tmp/.X11-unix/",
                         int timeoutMs = 3000);

// True when the Wayland compositor's socket accepts a connection: name itself
// when absolute, else runtimeDir/name. False when neither gives a path.
bool WaylandDisplayReachable(const std::string& name, const std::string& runtimeDir);

}  // namespace ostrel
