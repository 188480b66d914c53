// Fills the user ID box from [Users] and selects the current user.
#pragma once

#include "store/session.h"
#include "util/message.h"
#include "view/controls.h"

namespace ostrel {

// Writes the default users when [Users] is empty, selects the user marked
// current (or the remembered one in Read Only mode), else "Anonymous", else
// the empty entry. Returns the selected user ID.
std::string ChooseUser(Session& state, ComboBox& users, MessageHelper& messages);

}  // namespace ostrel
