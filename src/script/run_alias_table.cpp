#include "script/run_alias_table.h"

#include "store/ini_file.h"
#include "util/strbox.h"

namespace ostrel {

void RunAliasTable::Load(const TIniFile& store) {
  entries_.clear();
  for (const std::string& name : store.ReadSection("Alias")) {
    entries_.emplace_back(name, store.ReadString("Alias", name, ""));
  }
}

std::string RunAliasTable::Lookup(std::string_view name) const {
  for (const auto& [stored, value] : entries_) {
    if (!SameText(stored, name)) continue;
    if (UpperCase(stored) == stored) return UpperCase(value);
    if (LowerCase(stored) == stored) return LowerCase(value);
    return value;
  }
  return {};
}

void RunAliasTable::Store(std::string_view name, std::string_view value) {
  for (auto& [stored, old] : entries_) {
    if (SameText(stored, name)) {
      old = value.empty() ? std::string(kEmptyValueMarker) : std::string(value);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::string(value));
}

}  // namespace ostrel
