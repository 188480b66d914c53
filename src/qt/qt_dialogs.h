// Dialogs over Qt: the message helper's modal box as a QMessageBox, the input
// box, the password dialog, the script viewer and the About box.
#pragma once

#include <QPointer>
#include <QWidget>

#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

// A classic filter ("Label|*.A;*.B|Label|*.*") in Qt's form: one entry per
// label with its patterns in both letter cases ("Label (*.A *.B *.a *.b)"),
// since file names on Linux keep their case, and "All files (*)" at the end
// in place of any entry that matched everything.
QString QtFileFilter(const std::string& filter);

class QtDialogs : public Dialogs {
 public:
  // Boxes are centred on parent, or on the active window when it is null.
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

  // Shows the box modally and returns mrYes, mrNo, mrOk or mrCancel. Closing
  // the box without a button counts as its escape button: Cancel, else No,
  // else OK, as the classic message dialog does.
  std::uint16_t ShowMessage(const MessageRequest& request) override;

  // caption, prompt and an edit field holding defaultText, selected; OK gives
  // mrOk and the text, Cancel, Escape or the close box mrCancel.
  TextAnswer InputBox(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
  // TPasswordDlg, naming the FTP ID that the main window shows.
  TextAnswer PasswordPrompt() override;
  // TTrustDlg on the question; true after "Trust and run".
  bool AskTrust(const TrustQuestion& question) override;
  // TFormEd with its rules. Hooks the request leaves empty get defaults: help
  // goes to the help viewer given below, and errors to a message box.
  ViewResult ViewScript(const ViewScriptRequest& request) override;
  void ShowAbout() override;
  // TTabbedNotebookDlg with its rules, shown modally; the main window's
  // pop-up edit menu serves it too.
  void OpenSetupDialog(SetupRules& rules) override;
  // TFormCombineFtp over the Setup dialog.
  std::uint16_t ShowCombine(CombineRules& rules) override;
  // The desktop's file-open dialog; see QtFileFilter for the filter.
  std::string OpenFile(const std::string& title, const std::string& filter, const std::string& dir,
                       const std::string& name) override;

  // Where F1 and the Help items of these dialogs go; may stay null.
  void SetHelpViewer(HelpViewer* help) { help_ = help; }

 private:
  QWidget* Parent() const;
  QPointer<QWidget> parent_;
  HelpViewer* help_ = nullptr;
};

}  // namespace ostrel
