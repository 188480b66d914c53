// The password dialog's one rule: OK hands back what was typed as the run
// password, an empty text included (some servers take an empty password);
// any other way out is Cancel and hands back nothing.
#pragma once

#include <string>

#include "util/dialogs.h"

namespace ostrel {

constexpr const char* kPasswordDialogCaption = "Password Dialog";
constexpr const char* kPasswordDialogPrompt = "Enter remote password:";

inline TextAnswer PasswordAnswer(bool okPressed, const std::string& typed) {
  if (!okPressed) return {mrCancel, {}};
  return {mrOk, typed};
}

}  // namespace ostrel
