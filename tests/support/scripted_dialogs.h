// Dialogs that answer from a script, recording every message they were shown.
// A message with no answer left counts as the first button of its set
// (OK, or Yes), which a test that cares will have scripted.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "util/dialogs.h"

namespace ostrel::test {

class ScriptedDialogs : public Dialogs {
 public:
  std::vector<MessageRequest> shown;
  std::deque<std::uint16_t> answers;

  std::uint16_t ShowMessage(const MessageRequest& request) override {
    shown.push_back(request);
    if (!answers.empty()) {
      auto a = answers.front();
      answers.pop_front();
      return a;
    }
    if (request.buttons & mbOK) return mrOk;
    if (request.buttons & mbYes) return mrYes;
    return mrCancel;
  }
  // The texts of all messages shown, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : shown) t.push_back(m.text);
    return t;
  }
};

}  // namespace ostrel::test
