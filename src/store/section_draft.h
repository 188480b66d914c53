// A section's keys and values gathered in memory before they go to the store.
//
// Rebuilding a large section that comes out the same makes the store dirty
// and costs a full rewrite of the file for nothing. A draft collects what the
// section should hold, reads like the store would (keys without regard to
// case, the first writer's spelling kept, a later write replacing the value
// in place), and reaches the store only when it differs from what is there.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/ini_file.h"

namespace ostrel {

class SectionDraft {
 public:
  // What the store holds in section now, as it reads.
  static SectionDraft Read(const TIniFile& store, const std::string& section);

  void Write(const std::string& key, const std::string& value);
  void WriteBool(const std::string& key, bool value) { Write(key, value ? "1" : "0"); }
  void WriteInteger(const std::string& key, int value) { Write(key, std::to_string(value)); }

  // The same answers the store's routines give on a section of these lines.
  std::string ReadString(const std::string& key, const std::string& defaultValue) const;
  bool HasIntegerValue(const std::string& key) const;
  std::string FindKeyByValue(const std::string& value, bool fallBack) const;

  const std::vector<std::pair<std::string, std::string>>& Lines() const { return lines_; }

  // Replaces section with the draft, unless held (what the store holds there,
  // read once by the caller) has the same keys, spelt the same, with the same
  // values in the same order: then the store is left untouched and stays
  // clean.
  void SaveTo(TIniFile& store, const std::string& section, const SectionDraft& held) const;

 private:
  const std::string* Find(const std::string& key) const;
  // Built on the first lookup by key: a draft that is only read in order and
  // compared (what the store held) never pays for it.
  std::unordered_map<std::string, std::size_t>& ByUpperKey() const;

  std::vector<std::pair<std::string, std::string>> lines_;
  mutable std::unordered_map<std::string, std::size_t> byUpperKey_;
  mutable bool indexed_ = false;
};

}  // namespace ostrel
