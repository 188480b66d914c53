/*
 * Fills the user box with an empty first entry followed by the keys of [Users], then selects one
 * and returns its text. An empty [Users] is first seeded with three users, "New User ID" among
 * them.
 */
#include "startup/user_choice.h"

#include "util/strbox.h"

namespace ostrel {

namespace {

void FillUsers(const TIniFile& store, ComboBox& users) {
  users.Clear();
  users.AddItem("");
  for (const auto& key : store.ReadSection("Users")) users.AddItem(key);
}

}  // namespace

std::string ChooseUser(Session& state, ComboBox& users, MessageHelper& messages) {
  TIniFile& store = *state.store;
  FillUsers(store, users);
  // After seeding, the box is filled again so that it shows the new users.
  if (store.ReadSection("Users").empty()) {
    store.WriteString("Users", "anonymous", "0");
    store.WriteString("Users", "guest", "0");
    store.WriteString("Users", "New User ID", "1");
    FillUsers(store, users);
  }

  int found = -1;
  if (!store.KeyExists("Users", "New User ID")) {
    const bool useRemembered = state.readOnlyMode && !state.remembered.curUser.empty();
    // Index 0 is the empty entry, so the search starts at 1 and stops at the first match. With a
    // remembered user in Read Only mode, the name must match; otherwise the first user whose value
    // reads true is taken.
    for (int i = 1; i < users.Count() && found < 0; ++i) {
      if (useRemembered ? users.Item(i) == state.remembered.curUser
                        : store.ReadBool("Users", users.Item(i), false))
        found = i;
    }
  } else if (!state.readOnlyMode) {
    // While "New User ID" exists, a writable store selects it; in Read Only mode an error is shown
    // and nothing is found.
    found = users.IndexOf("New User ID");
  } else {
    messages.Show(
        "No users have been defined to use Ostrel.\rContact your System Administrator to add "
        "your UserID.",
        MsgKind::Error, mbOK, 0, "User ID required", state.logFile);
  }
  // Falls back to "Anonymous", then to the empty entry.
  if (found < 0) found = users.IndexOf("Anonymous");
  if (found < 0) found = 0;
  users.SetItemIndex(found);
  users.SetText(users.Item(found));
  return users.Item(found);
}

}  // namespace ostrel
