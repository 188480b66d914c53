#include "store/section_draft.h"

#include "store/ini_syntax.h"
#include "util/strbox.h"

namespace ostrel {

SectionDraft SectionDraft::Read(const TIniFile& store, const std::string& section) {
  SectionDraft draft;
  for (const auto& key : store.ReadSection(section))
    draft.Write(key, store.ReadString(section, key, ""));
  return draft;
}

void SectionDraft::Write(const std::string& key, const std::string& value) {
  auto [it, added] = byUpperKey_.emplace(UpperCase(key), lines_.size());
  if (added)
    lines_.emplace_back(key, value);
  else
    lines_[it->second].second = value;
}

const std::string* SectionDraft::Find(const std::string& key) const {
  auto it = byUpperKey_.find(UpperCase(key));
  return it == byUpperKey_.end() ? nullptr : &lines_[it->second].second;
}

bool SectionDraft::HasIntegerValue(const std::string& key) const {
  int value = 0;
  const std::string* text = Find(key);
  return text && ini::ParseInteger(*text, value);
}

std::string SectionDraft::FindKeyByValue(const std::string& value, bool fallBack) const {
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
