/*
 * Holds a section's lines in memory, in store order, with keys matched without regard to case
 * through an upper-case index built lazily. Read fills the lines directly; Write and Find share
 * the index; SaveTo rewrites the store's section only when the draft differs from what the caller
 * read.
 */
#include "store/section_draft.h"

#include "store/ini_syntax.h"
#include "util/strbox.h"

namespace ostrel {

SectionDraft SectionDraft::Read(const TIniFile& store, const std::string& section) {
  // The store gives each key once, so the lines need no merging here.
  SectionDraft draft;
  auto keys = store.ReadSection(section);
  draft.lines_.reserve(keys.size());
  for (auto& key : keys) {
    std::string value = store.ReadString(section, key, "");
    draft.lines_.emplace_back(std::move(key), std::move(value));
  }
  return draft;
}

std::unordered_map<std::string, std::size_t>& SectionDraft::ByUpperKey() const {
  // Built once from lines_; Write then keeps it in step, so lines_ must change only through Write
  // afterwards.
  if (!indexed_) {
    byUpperKey_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
      byUpperKey_.emplace(UpperCase(lines_[i].first), i);
    indexed_ = true;
  }
  return byUpperKey_;
}

void SectionDraft::Write(const std::string& key, const std::string& value) {
  // The new line's position is lines_.size(); when the upper-case key exists the emplace does
  // nothing and the slot is reused, so Write("Run","1") then Write("RUN","0") leaves one line
  // "Run" = "0".
  auto [it, added] = ByUpperKey().emplace(UpperCase(key), lines_.size());
  if (added)
    lines_.emplace_back(key, value);
  else
    lines_[it->second].second = value;
}

const std::string* SectionDraft::Find(const std::string& key) const {
  const auto& byUpperKey = ByUpperKey();
  auto it = byUpperKey.find(UpperCase(key));
  return it == byUpperKey.end() ? nullptr : &lines_[it->second].second;
}

std::string SectionDraft::ReadString(const std::string& key,
                                     const std::string& defaultValue) const {
  const std::string* value = Find(key);
  return value ? *value : defaultValue;
}

bool SectionDraft::HasIntegerValue(const std::string& key) const {
  int value = 0;
  const std::string* text = Find(key);
  return text && ini::ParseInteger(*text, value);
}

std::string SectionDraft::FindKeyByValue(const std::string& value, bool fallBack) const {
  // The first line in order holding the value wins, as in the store's routine.
  for (const auto& [key, text] : lines_)
    if (text == value) return key;
  if (fallBack && !lines_.empty()) return lines_.front().first;
  return "NotFound";
}

void SectionDraft::SaveTo(TIniFile& store, const std::string& section,
                          const SectionDraft& held) const {
  // An empty draft still removes an empty section header, as a rebuild would.
  const bool same = lines_.empty() ? !store.SectionExists(section) : held.lines_ == lines_;
  if (same) return;
  store.EraseSection(section);
  for (const auto& [key, value] : lines_) store.WriteString(section, key, value);
}

}  // namespace ostrel
