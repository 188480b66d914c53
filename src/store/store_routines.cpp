#include "store/store_routines.h"

#include "util/strbox.h"

namespace ostrel {

std::string FindKeyByValue(const TIniFile& store, const std::string& section,
                           const std::string& value, bool fallBack) {
  auto keys = store.ReadSection(section);
  for (const auto& key : keys)
    if (store.ReadString(section, key, "Error") == value) return key;
  if (fallBack && !keys.empty()) return keys.front();
  return "NotFound";
}

void EraseBackups(TIniFile& store) {
  for (const auto& name : store.ReadSections())
    if (!name.empty() && name[0] == '~') store.EraseSection(name);
}

int SectionKeyCount(const TIniFile& store, const std::string& section) {
  if (!store.SectionExists(section)) return -1;
  return static_cast<int>(store.ReadSection(section).size());
}

void SaveUsers(TIniFile& store, ComboBox& users, const std::string& currentUser,
               bool readOnlyMode) {
  if (readOnlyMode) return;
  store.EraseSection("Users");
  std::vector<std::string> items;
  for (int i = 0; i < users.Count(); ++i) items.push_back(Trim(users.Item(i)));
  // The trimmed text replaces the item: rebuild the list from the trimmed texts.
  users.Clear();
  for (const auto& item : items) {
    users.AddItem(item);
    if (!item.empty()) store.WriteString("Users", item, item == currentUser ? "1" : "0");
  }
  int index = users.IndexOf(currentUser);
  if (index >= 0) users.SetItemIndex(index);
  users.SetText(currentUser);
}

}  // namespace ostrel
