// The person who is not there: what an unattended run without a display
// hears when it asks. Messages go to the log before they reach here; a
// question that still arrives counts as answered No (or Cancel), and nothing
// is typed or confirmed.
#pragma once

#include "util/dialogs.h"

namespace ostrel {

class UnattendedDialogs : public Dialogs {
 public:
  std::uint16_t ShowMessage(const MessageRequest& request) override {
    if (request.buttons & mbNo) return mrNo;
    if (request.buttons & mbCancel) return mrCancel;
    return mrOk;
  }
};

}  // namespace ostrel
