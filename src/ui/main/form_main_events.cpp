// Which rule each button, menu item and control event of the main window
// stands for. The window only names the sender; the choice is made here so
// that it is tested without a display.
#include "ui/main/form_main_rules.h"

namespace ostrel {

bool FormMainRules::RunCommand(const std::string& sender) {
  static const std::pair<const char*, RunSender> kRuns[] = {
      {"BitBtnRun", RunSender::BitBtnRun},
      {"FileMenuRun", RunSender::FileMenuRun},
      {"BitBtnEditScript", RunSender::BitBtnEditScript},
      {"FileMenuEditScript", RunSender::FileMenuEditScript},
      {"FileMenuSave", RunSender::FileMenuSave},
  };
  for (const auto& [name, runSender] : kRuns) {
    if (sender == name) {
      RunRequest(runSender);
      return true;
    }
  }
  if (sender == "FileMenuHistory") {
    Handle([&] { OpenRunHistory(); });
    return true;
  }
  if (sender == "FileMenuSchedule" || sender == "PopupMenuSchedule") {
    Handle([&] { OpenSchedule(); });
    return true;
  }
  return false;
}

void FormMainRules::HandleControlEvent(const std::string& control, ControlEvent event) {
  // Before start-up made the selection model there is nothing to act on.
  if (!selection_) return;
  using E = ControlEvent;
  Handle([&] {
    MainSelection& s = *selection_;
    if (control == "RadioGroupUpDown") {
      if (event == E::Click) s.RadioGroupUpDownClick();
    } else if (control == "ComboBoxFtp" || control == "ComboBoxUserID") {
      const BoxBinding box = control == "ComboBoxFtp" ? s.FtpBox() : s.UserBox();
      switch (event) {
        case E::Change:
          s.ComboBoxChange(box);
          break;
        case E::Pick:
          s.ComboBoxPick(box);
          break;
        case E::Exit:
          s.ComboBoxUpdate(box);
          break;
        case E::DblClick:
          // Only the FTP ID box opens Setup; the user ID box has nothing there.
          if (control == "ComboBoxFtp") s.ComboBoxFtpDblClick();
          break;
        case E::Click:
          break;
      }
    } else if (control == "ListBoxJobName") {
      if (event == E::Click) s.ListBoxJobNameClick();
      if (event == E::Exit) s.ListBoxJobNameExit();
      if (event == E::DblClick) s.ListBoxJobNameDblClick();
    }
  });
}

}  // namespace ostrel
