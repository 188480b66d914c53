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

struct MessageRequest {
  std::string text;  // "\r" is a line break
  MsgKind kind = MsgKind::Information;
  unsigned buttons = mbOK;
  int helpContext = 0;
  std::string caption;      // already resolved: the title, or the kind's standard caption
  std::string yesCaption;   // "&Yes", or "Add" for an "Add or change" question
  std::string noCaption;    // "&No", or "Change"
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message dialog and returns the button pressed.
  virtual std::uint16_t ShowMessage(const MessageRequest& request) = 0;
};

}  // namespace ostrel
