#include "store/ini_document.h"

#include <cstring>
#include <utility>

#include "store/ini_syntax.h"

namespace ostrel::ini {

namespace {

std::string_view EolText(Eol eol) {
  switch (eol) {
    case Eol::kLf:
      return "\n";
    case Eol::kCrLf:
      return "\r\n";
    case Eol::kCr:
      return "\r";
    case Eol::kNone:
      break;
  }
  return "";
}

// Erased sections and entries stay in place as tombstones, so that an erase
// costs O(1); the vectors are compacted once the tombstones are the majority,
// which keeps the cost of long runs of erases linear.
constexpr size_t kCompactMinimum = 64;

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  doc.source_.assign(bytes.data(), bytes.size());
  bytes = doc.source_;
  bool sawEol = false;
  std::vector<Line> pending;  // non-entry lines not yet known to be inside a body
  int32_t current = kNoLine;
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t pos = 0;
  // Windows editors put a byte-order mark before the first header; read as
  // text it would hide that section.
  if (bytes.starts_with("\xEF\xBB\xBF")) doc.bomSize_ = pos = 3;
  // Most files hold no CR at all; only those need the second search.
  const bool anyCr = std::memchr(data, '\r', size) != nullptr;
  while (pos < size) {
    const char* found = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    size_t end = found ? static_cast<size_t>(found - data) : size;
    Line line;
    line.sourced = true;
    line.offset = pos;
    const char* cr =
        anyCr ? static_cast<const char*>(std::memchr(data + pos, '\r', end - pos)) : nullptr;
    if (cr) {
      // A CR ends the line by itself unless LF follows it.
      const size_t at = static_cast<size_t>(cr - data);
      line.length = at - pos;
      line.eol = at + 1 == end && found ? Eol::kCrLf : Eol::kCr;
      pos = line.eol == Eol::kCrLf ? end + 1 : at + 1;
    } else if (found) {
      line.length = end - pos;
      line.eol = Eol::kLf;
      pos = end + 1;
    } else {
      line.length = size - pos;
      pos = size;
    }
    if (!sawEol && line.eol != Eol::kNone) {
      doc.newEol_ = line.eol;
      sawEol = true;
    }

    std::string_view name;
    std::string_view key;
    std::string_view rawValue;
    const std::string_view text(data + line.offset, line.length);
    if (ParseHeader(text, name)) {
      if (current != kNoLine) doc.sections_[current].trailer = std::move(pending);
      pending.clear();
      Section section;
      section.folded = Fold(name);
      section.header = std::move(line);
      doc.sections_.push_back(std::move(section));
      current = static_cast<int32_t>(doc.sections_.size() - 1);
      doc.IndexSection(current);
    } else if (current == kNoLine) {
      // Entries before the first section belong to no section: kept as text.
      doc.preamble_.push_back(std::move(line));
    } else if (SplitEntry(text, key, rawValue)) {
      Section& s = doc.sections_[current];
      std::string folded = Fold(key);
      for (Line& p : pending) s.body.push_back(std::move(p));
      pending.clear();
      line.entry = true;
      const auto index = static_cast<int32_t>(s.body.size());
      s.body.push_back(std::move(line));
      auto [it, inserted] = s.keys.try_emplace(std::move(folded), index);
      if (!inserted) {
        Line& first = s.body[it->second];
        Line& dup = s.body.back();
        dup.duplicate = true;
        dup.nextSame = first.nextSame;
        first.nextSame = index;
      }
    } else {
      pending.push_back(std::move(line));
    }
  }
  if (current != kNoLine) doc.sections_[current].trailer = std::move(pending);
  return doc;
}

std::string IniDocument::Serialize() const {
  size_t total = 0;
  auto measure = [&](const Line& l) { total += (l.sourced ? l.length : l.text.size()) + 2; };
  for (const Line& l : preamble_) measure(l);
  for (const Section& s : sections_) {
    if (s.dead) continue;
    measure(s.header);
    for (const Line& l : s.body) measure(l);
    for (const Line& l : s.trailer) measure(l);
  }

  std::string out;
  out.reserve(total + bomSize_);
  out.append(source_, 0, bomSize_);
  // Unchanged lines that follow each other in the file are copied as one
  // block: a large store is mostly such lines.
  size_t runBegin = 0;
  size_t runEnd = 0;
  auto flushRun = [&] {
    out.append(source_, runBegin, runEnd - runBegin);
    runBegin = runEnd = 0;
  };
  // A line without a line end can only be the file's last one; when anything
  // follows it now, it gets the file's line end first.
  bool unterminated = false;
  auto emit = [&](const Line& l) {
    if (l.dead) return;
    if (unterminated) {
      flushRun();
      out += EolText(newEol_);
    }
    unterminated = l.eol == Eol::kNone;
    if (l.sourced) {
      const size_t end = l.offset + l.length + EolText(l.eol).size();
      if (runEnd != l.offset || runEnd == 0) {
        flushRun();
        runBegin = l.offset;
      }
      runEnd = end;
      return;
    }
    flushRun();
    out += l.text;
    out += EolText(l.eol);
  };
  for (const Line& l : preamble_) emit(l);
  for (const Section& s : sections_) {
    if (s.dead) continue;
    emit(s.header);
    for (const Line& l : s.body) emit(l);
    for (const Line& l : s.trailer) emit(l);
  }
  flushRun();
  return out;
}

void IniDocument::IndexSection(int32_t index) {
  Section& s = sections_[index];
  auto [it, inserted] = index_.try_emplace(s.folded, index);
  if (inserted) {
    s.lastSame = index;
    return;
  }
  Section& first = sections_[it->second];
  s.duplicate = true;
  sections_[first.lastSame].nextSame = index;
  first.lastSame = index;
}

void IniDocument::IndexEntries(Section& s) const {
  s.keys.clear();
  for (size_t i = 0; i < s.body.size(); ++i) {
    Line& l = s.body[i];
    l.duplicate = false;
    l.nextSame = kNoLine;
    std::string_view key;
    std::string_view rawValue;
    if (!l.entry || l.dead || !SplitEntry(TextOf(l), key, rawValue)) continue;
    auto [it, inserted] = s.keys.try_emplace(Fold(key), static_cast<int32_t>(i));
    if (!inserted) {
      Line& first = s.body[it->second];
      l.duplicate = true;
      l.nextSame = first.nextSame;
      first.nextSame = static_cast<int32_t>(i);
    }
  }
}

void IniDocument::CompactSections() {
  std::vector<Section> live;
  live.reserve(sections_.size() - deadSections_);
  for (Section& s : sections_) {
    if (s.dead) continue;
    s.duplicate = false;
    s.nextSame = s.lastSame = kNoLine;
    live.push_back(std::move(s));
  }
  sections_ = std::move(live);
  deadSections_ = 0;
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) IndexSection(static_cast<int32_t>(i));
}

void IniDocument::CompactBody(Section& s) const {
  std::erase_if(s.body, [](const Line& l) { return l.dead; });
  s.deadLines = 0;
  IndexEntries(s);
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const {
  auto it = index_.find(Fold(TrimBlanks(section)));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section* IniDocument::Find(std::string_view section) {
  auto it = index_.find(Fold(TrimBlanks(section)));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

std::pair<const IniDocument::Section*, int32_t> IniDocument::FindEntry(
    const Section& s, const std::string& folded) const {
  for (const Section* copy = &s;; copy = &sections_[copy->nextSame]) {
    auto it = copy->keys.find(folded);
    if (it != copy->keys.end()) return {copy, it->second};
    if (copy->nextSame == kNoLine) return {nullptr, kNoLine};
  }
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  auto [copy, at] = FindEntry(*s, Fold(TrimBlanks(key)));
  if (!copy) return std::nullopt;
  std::string_view storedKey;
  std::string_view rawValue;
  SplitEntry(TextOf(copy->body[at]), storedKey, rawValue);
  return ValueText(rawValue);
}

Change IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break would end the entry early and turn the rest into lines of
  // their own, even a section header: refuse rather than corrupt the store.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return Change::kRefused;
  const std::string keyText = Escape(TrimBlanks(key));

  Section* s = Find(section);
  if (!s) {
    Section added;
    const std::string name = Escape(TrimBlanks(section));
    SetText(added.header, "[" + name + "]");
    added.header.eol = newEol_;
    added.folded = Fold(name);
    sections_.push_back(std::move(added));
    IndexSection(static_cast<int32_t>(sections_.size() - 1));
    s = &sections_.back();
  }

  std::string folded = Fold(keyText);
  auto [copy, at] = FindEntry(*s, folded);
  if (!copy) {
    const std::string valueText = RawValueFor(keyText, value);
    Line line;
    SetText(line, keyText + "=" + valueText);
    line.eol = newEol_;
    line.entry = true;
    s->keys.emplace(std::move(folded), static_cast<int32_t>(s->body.size()));
    s->body.push_back(std::move(line));
    return Change::kChanged;
  }

  Line& line = sections_[copy - sections_.data()].body[at];
  std::string_view storedKey;
  std::string_view rawValue;
  SplitEntry(TextOf(line), storedKey, rawValue);
  const std::string valueText = RawValueFor(storedKey, value);
  if (rawValue == valueText) return Change::kUnchanged;
  std::string text;
  text.reserve(storedKey.size() + 1 + valueText.size());
  text.append(storedKey).append("=").append(valueText);
  SetText(line, std::move(text));
  return Change::kChanged;
}

Change IniDocument::EraseSection(std::string_view section) {
  auto it = index_.find(Fold(TrimBlanks(section)));
  if (it == index_.end()) return Change::kUnchanged;
  for (int32_t i = it->second; i != kNoLine;) {
    int32_t next = sections_[i].nextSame;
    sections_[i] = Section{};  // frees its lines now
    sections_[i].dead = true;
    ++deadSections_;
    i = next;
  }
  index_.erase(it);
  if (deadSections_ > kCompactMinimum && deadSections_ > sections_.size() / 2) CompactSections();
  return Change::kChanged;
}

Change IniDocument::EraseKey(std::string_view section, std::string_view key) {
  auto head = index_.find(Fold(TrimBlanks(section)));
  if (head == index_.end()) return Change::kUnchanged;
  const std::string folded = Fold(TrimBlanks(key));
  Change change = Change::kUnchanged;
  // A later copy of the section would otherwise show its entry of the key.
  for (int32_t c = head->second; c != kNoLine; c = sections_[c].nextSame) {
    Section& s = sections_[c];
    auto it = s.keys.find(folded);
    if (it == s.keys.end()) continue;
    for (int32_t i = it->second; i != kNoLine;) {
      Line& l = s.body[i];
      int32_t next = l.nextSame;
      l.dead = true;
      SetText(l, std::string());
      ++s.deadLines;
      i = next;
    }
    s.keys.erase(it);
    if (s.deadLines > kCompactMinimum && s.deadLines > s.body.size() / 2) CompactBody(s);
    change = Change::kChanged;
  }
  return change;
}

bool IniDocument::HasSection(std::string_view section) const { return Find(section) != nullptr; }

bool IniDocument::HasKey(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && FindEntry(*s, Fold(TrimBlanks(key))).first;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = Find(section);
  if (!s) return keys;
  keys.reserve(s->keys.size());
  for (const Line& l : s->body) {
    std::string_view key;
    std::string_view rawValue;
    if (l.entry && !l.dead && !l.duplicate && SplitEntry(TextOf(l), key, rawValue)) {
      keys.push_back(Unescape(key));
    }
  }
  // Later copies add only the keys that no earlier copy has.
  for (int32_t c = s->nextSame; c != kNoLine; c = sections_[c].nextSame) {
    const Section& copy = sections_[c];
    for (const Line& l : copy.body) {
      std::string_view key;
      std::string_view rawValue;
      if (!l.entry || l.dead || l.duplicate || !SplitEntry(TextOf(l), key, rawValue)) continue;
      if (FindEntry(*s, Fold(key)).first == &copy) keys.push_back(Unescape(key));
    }
  }
  return keys;
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  names.reserve(index_.size());
  for (const Section& s : sections_) {
    std::string_view name;
    if (!s.dead && !s.duplicate && ParseHeader(TextOf(s.header), name))
      names.push_back(Unescape(name));
  }
  return names;
}

}  // namespace ostrel::ini
