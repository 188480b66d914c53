/*
 * Carries out the start-up parameters' effects by setting the main window's controls directly and
 * by forwarding to the alias engine and the selection model.
 */
#include "ui/main/main_startup_effects.h"

namespace ostrel {

void MainStartupEffects::SetStartupPassword(const std::string& password) {
  aliases_.SetStartupPassword(password);
}

std::string MainStartupEffects::ShownUser() const { return view_.ComboBoxUserID().Text(); }

std::string MainStartupEffects::ShowUser(const std::string& user) {
  ComboBox& users = view_.ComboBoxUserID();
  int at = users.IndexOf(user);
  // A user who is not yet listed is appended; the box then shows the entry as it is stored in the
  // list.
  if (at < 0) at = users.AddItem(user);
  users.SetItemIndex(at);
  users.SetText(users.Item(at));
  return users.Item(at);
}

void MainStartupEffects::ShowJobListOf(const std::string& key) {
  selection_.Presenter().SelectCurrentJob(key, false);
}

std::string MainStartupEffects::ShownFtpId() const { return view_.ComboBoxFtp().Text(); }

void MainStartupEffects::ShowDirection(bool upload) {
  // Upload is index 0 of the direction radio group; anything else selects index 1.
  view_.RadioGroupUpDown().SetItemIndex(upload ? 0 : 1);
}

void MainStartupEffects::RefillJobList() { selection_.RefillJobList(); }

}  // namespace ostrel
