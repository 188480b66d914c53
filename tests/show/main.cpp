// show_windows NAME...: puts the named windows on the screen one after the
// other, for screenshots; without a name it lists them. Not a check: it is
// built with the tests so that it keeps building, and registered with none.
// It uses the display it is given, and the help pages in the sources unless
// OSTREL_HELP_DIR says otherwise, e.g.
//   xvfb-run -s "-screen 0 1024x768x24" build/tests/show_windows MainWindow
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "show.h"

namespace ostrel::show {

int Milliseconds() {
  const char* seconds = std::getenv("OSTREL_SHOW_SECONDS");
  return 1000 * (seconds && *seconds ? std::atoi(seconds) : 5);
}

namespace {

struct Window {
  const char* name;
  void (*show)();
};

const Window kWindows[] = {
    {"MainWindow", [] { MainWindow(); }},
    {"ScriptViewer", [] { ScriptViewer(); }},
    {"PasswordDialog", [] { PasswordDialog(); }},
    {"AboutBox", [] { AboutBox(); }},
    {"HelpWindow", [] { Help(); }},
    {"SetupScriptDetail", [] { Setup("0,3"); }},
    {"SetupOpenClose", [] { Setup("1,0"); }},
    {"SetupFtpId", [] { Setup("2,0"); }},
    {"SetupAlias", [] { Setup("3,0"); }},
    {"SetupOptions", [] { Setup("4,0"); }},
    {"CombineDialog", [] { CombineDialog(); }},
};

const Window* Find(const char* name) {
  for (const Window& w : kWindows)
    if (std::strcmp(w.name, name) == 0) return &w;
  return nullptr;
}

void ListNames(std::FILE* to) {
  for (const Window& w : kWindows) std::fprintf(to, "  %s\n", w.name);
}

}  // namespace
}  // namespace ostrel::show

int main(int argc, char** argv) {
  using namespace ostrel::show;
  const char* help = std::getenv("OSTREL_HELP_DIR");
  if (!help || !*help) setenv("OSTREL_HELP_DIR", OSTREL_SOURCE_HELP_DIR, 1);
  if (argc < 2) {
    std::fprintf(stderr, "usage: show_windows NAME...; the windows:\n");
    ListNames(stderr);
    return 2;
  }
  // Every name is checked before anything needs a display.
  for (int i = 1; i < argc; ++i) {
    if (!Find(argv[i])) {
      std::fprintf(stderr, "show_windows: no window is named \"%s\"; the windows:\n", argv[i]);
      ListNames(stderr);
      return 2;
    }
  }
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) Find(argv[i])->show();
  return 0;
}
