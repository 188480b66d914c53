// The run alias table: the values one run has settled for user aliases. It is
// rebuilt from the store's [Alias] section at the start of every run; answers
// to prompts and date values are recorded in it as the run goes, so that each
// prompt is asked, and each date alias computed, once per run.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel {

class TIniFile;

// Stands in the table for an empty answer to an alias that already had an
// entry, so that the alias counts as answered. Finished lines never hold it.
inline constexpr std::string_view kEmptyValueMarker = "\xFC\xFD\xFE";

class RunAliasTable {
 public:
  // Empties the table and fills it from [Alias] in stored order.
  void Load(const TIniFile& store);
  void Clear();

  // The value of the first entry whose name matches without regard to case,
  // in the letter case of the stored name: a name without lower-case letters
  // gives the value upper-cased, one without upper-case letters lower-cased,
  // any other as stored. Empty when there is no entry.
  std::string Lookup(std::string_view name) const;

  // Replaces the value of an existing entry (an empty value becomes the
  // empty-value marker), or appends a new entry with the value as given, so
  // that an empty answer to a new alias is asked for again later.
  void Store(std::string_view name, std::string_view value);

 private:
  struct Entry {
    std::string value;
    char valueCase;  // 'U', 'L' or 'N': what Lookup does to the value
  };
  // Every line of a script looks up its aliases here, so the letter case
  // each name asks for is worked out once, when the entry is made, and the
  // entries are found by their folded names.
  static char ValueCaseOf(std::string_view storedName);
  static std::string Folded(std::string_view name);
  void Append(std::string_view name, std::string value);

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> byFoldedName_;
};

}  // namespace ostrel
