// How the rules reach a person: every modal interaction is a call on this
// interface. The Qt layer shows real dialogs; tests script the answers.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel {

enum class MsgKind { Warning, Error, Information, Confirmation };

// Button set bits.
enum MsgButton : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };

// Modal results; 0 means the message went to the log and nobody answered.
enum ModalResult : std::uint16_t { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// What a person typed into an input box or the password prompt, and how the
// box was closed (mrOk or mrCancel).
struct TextAnswer {
  std::uint16_t result = mrCancel;
  std::string text;
};

// How the script viewer was left: Run (the file on disk holds the text as
// shown) or Cancel (nothing is to run).
enum class ViewResult { Run, Cancel };

// What the script viewer needs; declared with the viewer's rules.
struct ViewScriptRequest;

// How the Setup dialog ended, as the main window acts on it.
enum class SetupOutcome { Pending, Accepted, Cancelled, Restart };

// What the trust dialog shows; declared with its rules (ui/trust).
struct TrustQuestion;

// The Setup dialog's rules and the combine dialog's; declared with them.
class SetupRules;
class CombineRules;

struct MessageRequest {
  std::string text;  // "\r" is a line break
  MsgKind kind = MsgKind::Information;
  unsigned buttons = mbOK;
  int helpContext = 0;
  std::string caption;     // already resolved: the title, or the kind's standard caption
  std::string yesCaption;  // "&Yes", or "Add" for an "Add or change" question
  std::string noCaption;   // "&No", or "Change"
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message dialog and returns the button pressed.
  virtual std::uint16_t ShowMessage(const MessageRequest& request) = 0;

  // The free-text prompt: a caption, one prompt line, an edit field that
  // starts with defaultText, OK and Cancel. The default body, for views that
  // have no such box yet, answers Cancel so that nothing runs on a guess.
  virtual TextAnswer InputBox(const std::string& caption, const std::string& prompt,
                              const std::string& defaultText) {
    (void)caption;
    (void)prompt;
    (void)defaultText;
    return {};
  }

  // The password dialog: one masked field, OK and Cancel. An empty text
  // confirmed with OK is a valid (empty) password.
  virtual TextAnswer PasswordPrompt() { return {}; }

  // Shows the script viewer modally on request.scriptFile and frees it when
  // it closes. The default body, for views without a viewer, answers Cancel:
  // a script nobody has seen is never run from a view request.
  virtual ViewResult ViewScript(const ViewScriptRequest& request) {
    (void)request;
    return ViewResult::Cancel;
  }

  // The trust dialog: a server a run from the window did not trust, its
  // facts, "Trust and run" (true) and Cancel. Views without it answer
  // Cancel: nothing is trusted that nobody saw.
  virtual bool AskTrust(const TrustQuestion& question) {
    (void)question;
    return false;
  }

  // The About box: the program's name, version and copyright years.
  virtual void ShowAbout() {}

  // Opens the Setup dialog modally on rules' page (which the caller has just
  // written to Options/SetUpPage) with rules behind it, and returns once it
  // has closed; the outcome is then rules.Outcome(). Views without a Setup
  // dialog leave the rules untouched, which the caller reads as Cancel.
  virtual void OpenSetupDialog(SetupRules& rules) { (void)rules; }

  // Shows the combine dialog modally with rules behind it; mrOk after its OK
  // (the rules have then changed the grid), mrCancel however else it closed.
  virtual std::uint16_t ShowCombine(CombineRules& rules) {
    (void)rules;
    return mrCancel;
  }

  // The file-open dialog: starts in dir with name filled in; filter is in
  // the classic form "Label|*.A;*.B|Label|*.*". The chosen path, or "" when
  // the person cancelled.
  virtual std::string OpenFile(const std::string& title, const std::string& filter,
                               const std::string& dir, const std::string& name) {
    (void)title;
    (void)filter;
    (void)dir;
    (void)name;
    return "";
  }
};

}  // namespace ostrel
