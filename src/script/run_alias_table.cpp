/*
 * Keeps one run's alias values as a vector of entries, found through a map from upper-cased names
 * to their index. Load fills the table from [Alias], Store replaces a value or appends an entry,
 * and Lookup applies the letter case taken from the name that made the entry. Only Append adds
 * entries, so the map and the vector stay in step.
 */
#include "script/run_alias_table.h"

#include "store/ini_file.h"
#include "util/strbox.h"

namespace ostrel {

void RunAliasTable::Clear() {
  entries_.clear();
  byFoldedName_.clear();
}

void RunAliasTable::Load(const TIniFile& store) {
  Clear();
  for (const std::string& name : store.ReadSection("Alias")) {
    // A name met again adds nothing: the first entry answers for it.
    if (!byFoldedName_.contains(Folded(name))) Append(name, store.ReadString("Alias", name, ""));
  }
}

std::string RunAliasTable::Lookup(std::string_view name) const {
  const auto found = byFoldedName_.find(Folded(name));
  if (found == byFoldedName_.end()) return {};
  const Entry& entry = entries_[found->second];
  // Name "EMAIL" with value "a@b" gives "A@B", "email" gives "a@b" and "EMail" gives it as stored.
  switch (entry.valueCase) {
    case 'U':
      return UpperCase(entry.value);
    case 'L':
      return LowerCase(entry.value);
    default:
      return entry.value;
  }
}

void RunAliasTable::Store(std::string_view name, std::string_view value) {
  const auto found = byFoldedName_.find(Folded(name));
  if (found == byFoldedName_.end()) {
    Append(name, std::string(value));
    return;
  }
  // Only the value changes; the letter case keeps coming from the name that first made the entry.
  entries_[found->second].value = value.empty() ? std::string(kEmptyValueMarker) : std::string(value);
}

char RunAliasTable::ValueCaseOf(std::string_view storedName) {
  // A name without letters counts as having no lower-case ones.
  if (UpperCase(storedName) == storedName) return 'U';
  if (LowerCase(storedName) == storedName) return 'L';
  return 'N';
}

std::string RunAliasTable::Folded(std::string_view name) { return UpperCase(name); }

void RunAliasTable::Append(std::string_view name, std::string value) {
  // Emplacing before the push gives the new entry's index.
  byFoldedName_.emplace(Folded(name), entries_.size());
  entries_.push_back({std::move(value), ValueCaseOf(name)});
}

}  // namespace ostrel
