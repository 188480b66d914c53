// Connects the real main window to the main window's rules: each hook of the
// window calls the rule that handles it. Holds no rules of its own.
#pragma once

#include <string>

#include "qt/form_main.h"
#include "qt/run_pump.h"
#include "ui/main/form_main_rules.h"

namespace ostrel {

class AppController {
 public:
  // Before rules.FormCreate: the run objects are made there.
  AppController(TFormMain& window, FormMainRules& rules);

 private:
  void Command(const std::string& sender);
  void ControlEvent(const std::string& control, TFormMain::ControlEvent event);

  TFormMain& window_;
  FormMainRules& rules_;
  // The window thread's wait for the FTP program.
  QtRunPump pump_;
};

}  // namespace ostrel
