/*
 * Checks HasDisplay and InitialLogFile with environment lookups built from a map and a probe that
 * answers only for ":0" and "wayland-0". A display counts only when a variable names one that
 * answers and QT_QPA_PLATFORM, when set, allows its kind. The log goes to OSTREL_LOG when set,
 * else into the given directory when there is no display, else nowhere. HelpText is checked for
 * each parameter's line.
 */
#include "startup/run_environment.h"

#include <gtest/gtest.h>

#include <map>

namespace ostrel::test {
namespace {

GetEnv Env(std::map<std::string, std::string> vars) {
  // The map is moved into the lambda, so the returned c_str pointers live as long as the GetEnv
  // does; a missing name gives nullptr.
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// Displays ":0" and "wayland-0" answer; every other name is a session that
// has ended.
DisplayProbe LiveProbe() {
  return {[](const std::string& d) { return d == ":0"; },
          [](const std::string& w) { return w == "wayland-0"; }};
}

TEST(RunEnvironment, DisplayAndLogFile) {
  struct Case {
    std::map<std::string, std::string> vars;
    bool display;
    std::string log;
  } cases[] = {
      {{}, false, "/st/ostrel.log"},
      {{{"DISPLAY", ":0"}}, true, ""},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true, ""},
      {{{"DISPLAY", ""}}, false, "/st/ostrel.log"},
      {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false, "/st/ostrel.log"},
      {{{"DISPLAY", ":0"}, {"OSTREL_LOG", "/var/log/o.log"}}, true, "/var/log/o.log"},
      {{{"OSTREL_LOG", "/var/log/o.log"}}, false, "/var/log/o.log"},
      // A display that cannot be opened is no display.
      {{{"DISPLAY", ":999"}}, false, "/st/ostrel.log"},
      {{{"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ":999"}}, false, "/st/ostrel.log"},
      {{{"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ":0"}}, true, ""},
      // Qt told which kind to use opens only that kind.
      {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, false, "/st/ostrel.log"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, false, "/st/ostrel.log"},
      {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, true, ""},
  };
  for (const auto& c : cases) {
    auto env = Env(c.vars);
    // The display answer is passed on to InitialLogFile, so the log file also depends on what the
    // probe answers.
    bool display = HasDisplay(env, LiveProbe());
    EXPECT_EQ(c.display, display) << ::testing::PrintToString(c.vars);
    EXPECT_EQ(c.log, InitialLogFile(env, display, "/st/")) << ::testing::PrintToString(c.vars);
  }
}

TEST(RunEnvironment, HelpListsEveryParameterOnItsOwnLine) {
  std::string help = HelpText();
  // No carriage returns: the help uses bare line ends.
  EXPECT_EQ(std::string::npos, help.find('\r'));
  for (const char* p : {"\n /E  View script\n", "\n /R  Run immediate\n", "\n /J=Jobname\n",
                        "\n /X=FTP Executable\n", "--version"})
    EXPECT_NE(std::string::npos, help.find(p)) << p;
}

}  // namespace
}  // namespace ostrel::test
