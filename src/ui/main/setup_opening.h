// The main window's Setup command: each opening makes the dialog's rules
// over the main window's services and shows them through Dialogs.
#pragma once

#include "ui/main/form_main_rules.h"
#include "ui/setup/setup_host.h"

namespace ostrel {

// The main window as the Setup dialog reaches it.
class MainSetupHost : public SetupHost {
 public:
  explicit MainSetupHost(FormMainRules& main) : main_(main) {}

  JobStore& Jobs() override { return main_.Jobs(); }
  TIniVal& Values() override { return main_.Values(); }
  TPrmVal& PrmVal() override { return main_.PrmVal(); }
  Session& State() override { return main_.State(); }
  StoreContext& Context() override { return main_.Context(); }
  ComboCommit& Boxes() override { return main_.Selection(); }
  bool Handle(const std::function<void()>& operation) override { return main_.Handle(operation); }
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                        const std::string& title) override {
    return main_.Message(text, kind, buttons, 0, title);
  }
  const Screen& ScreenSize() const override { return main_.ScreenSize(); }
  void CheckFtpExecutable() override { main_.Pipeline().CheckFtpExecutable(); }
  std::string MainCaption() override { return main_.View().Form().Caption(); }
  RadioGroup& MainDirection() override { return main_.View().RadioGroupUpDown(); }
  ComboBox& MainFtpBox() override { return main_.View().ComboBoxFtp(); }
  Label& MainLabelFtp() override { return main_.View().LabelFtp(); }
  ListBox& MainJobList() override { return main_.View().ListBoxJobName(); }
  void EnableRunButtons() override;
  void SetUndoEnabled(bool enabled) override { main_.View().EditMenuUndo().SetEnabled(enabled); }
  void SetEditFocus(std::function<FocusedTarget()> focused) override;
  bool TakeUndoDone() override;
  void MarkUndoDone() override;

 private:
  FormMainRules& main_;
};

// Sets the main window's Setup command to open the dialog: rules for the
// opening, shown by dialogs, with help for their Help button and F1.
void InstallSetupDialog(FormMainRules& main, Dialogs& dialogs, HelpViewer* help);

}  // namespace ostrel
