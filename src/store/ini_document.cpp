#include "store/ini_document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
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

Eol EolOf(uint32_t bits) { return static_cast<Eol>(bits); }

// Section names hash with a seed no section copy's uid takes, so that a
// section and a key of the same spelling do not meet in one probe run.
constexpr uint32_t kSectionSeed = UINT32_MAX;

// Erased sections and lines stay in place as tombstones, so that an erase
// costs no more than the lines it erases; they are swept out once they are
// the majority, which keeps the cost of long runs of erases linear.
constexpr size_t kCompactMinimum = 64;
// Rewritten lines leave their old texts behind; swept out with the lines.
constexpr size_t kEditsMinimum = 1 << 16;

size_t CountByte(std::string_view bytes, char byte) {
  return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), byte));
}

}  // namespace

std::string_view IniDocument::TextOf(const Line& l) const {
  const std::string& buffer = l.edited ? edits_ : *source_;
  if (l.length != kLongLine) return std::string_view(buffer).substr(l.offset, l.length);
  // Only a line of 32 MiB or more gets here: its end is its first CR or LF
  // (each edited text is followed by LF), or the end of the bytes.
  const char* begin = buffer.data() + l.offset;
  const size_t rest = buffer.size() - l.offset;
  const void* lf = std::memchr(begin, '\n', rest);
  const size_t upTo = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : rest;
  const void* cr = std::memchr(begin, '\r', upTo);
  return {begin, cr ? static_cast<size_t>(static_cast<const char*>(cr) - begin) : upTo};
}

std::string_view IniDocument::KeyOf(const Line& l) const {
  std::string_view key;
  std::string_view rawValue;
  SplitEntry(TextOf(l), key, rawValue);
  return key;
}

std::string_view IniDocument::NameOf(const Section& s) const {
  std::string_view name;
  ParseHeader(TextOf(lines_[s.header]), name);
  return name;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  return Parse(std::make_shared<const std::string>(bytes));
}

IniDocument IniDocument::Parse(std::shared_ptr<const std::string> shared) {
  if (shared->size() >= kNone) throw std::length_error("an INI text of 4 GiB or more");
  IniDocument doc;
  doc.source_ = std::move(shared);
  const std::string_view bytes = *doc.source_;
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t pos = 0;
  bool sawEol = false;
  // Windows editors put a byte-order mark before the first header; read as
  // text it would hide that section.
  if (bytes.starts_with("\xEF\xBB\xBF")) doc.bomSize_ = pos = 3;
  // Most files hold no CR at all; only those need the second search.
  const bool anyCr = std::memchr(data, '\r', size) != nullptr;
  // Sized once from the line ends: tables grown while reading would hold an
  // old and a new copy at a time, which on a large store is the peak.
  const size_t breaks = CountByte(bytes, '\n') + (anyCr ? CountByte(bytes, '\r') : 0);
  doc.lines_.reserve(breaks + 1);
  uint32_t current = kNone;
  while (pos < size) {
    const char* found = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    const size_t end = found ? static_cast<size_t>(found - data) : size;
    const size_t begin = pos;
    size_t length;
    Eol eol = Eol::kNone;
    const char* cr =
        anyCr ? static_cast<const char*>(std::memchr(data + pos, '\r', end - pos)) : nullptr;
    if (cr) {
      // A CR ends the line by itself unless LF follows it.
      const size_t at = static_cast<size_t>(cr - data);
      length = at - pos;
      eol = at + 1 == end && found ? Eol::kCrLf : Eol::kCr;
      pos = eol == Eol::kCrLf ? end + 1 : at + 1;
    } else if (found) {
      length = end - pos;
      eol = Eol::kLf;
      pos = end + 1;
    } else {
      length = size - pos;
      pos = size;
    }
    if (!sawEol && eol != Eol::kNone) {
      doc.newEol_ = eol;
      sawEol = true;
    }
    const auto index = static_cast<uint32_t>(doc.lines_.size());
    Line& line = doc.lines_.emplace_back();
    line.offset = static_cast<uint32_t>(begin);
    line.length = static_cast<uint32_t>(std::min<size_t>(length, kLongLine));
    line.eol = static_cast<uint32_t>(eol);

    std::string_view name;
    const std::string_view text(data + begin, length);
    if (ParseHeader(text, name)) {
      if (current != kNone) doc.sections_[current].trailerEnd = index;
      Section& s = doc.sections_.emplace_back();
      s.header = index;
      s.bodyBegin = s.bodyEnd = s.trailerEnd = index + 1;
      s.uid = doc.nextUid_++;
      s.nameHash = FoldedHash(name, kSectionSeed);
      current = static_cast<uint32_t>(doc.sections_.size() - 1);
      doc.IndexSection(current);
    } else if (current == kNone) {
      // Entries before the first section belong to no section: kept as text.
      doc.preambleEnd_ = index + 1;
    } else if (text.find('=') != std::string_view::npos) {
      Section& s = doc.sections_[current];
      // Lines between the previous entry and this one join the body.
      s.bodyEnd = index + 1;
      line.entry = 1;
      line.section = s.uid;
    }
  }
  if (current != kNone)
    doc.sections_[current].trailerEnd = static_cast<uint32_t>(doc.lines_.size());
  return doc;
}

template <class Visit>
void IniDocument::ForEachLine(const Section& s, Visit visit) const {
  visit(s.header);
  for (uint32_t i = s.bodyBegin; i < s.bodyEnd; ++i) visit(i);
  for (uint32_t i : s.added) visit(i);
  for (uint32_t i = s.bodyEnd; i < s.trailerEnd; ++i) visit(i);
}

// Hands the document's text to sink in order: slices of source_ (lines that
// follow each other in the file as one slice, as a large store mostly is)
// and the texts of rewritten lines.
template <class Sink>
void IniDocument::Emit(Sink& sink) const {
  if (bomSize_) sink.Source(0, bomSize_);
  size_t runBegin = 0;
  size_t runEnd = 0;
  auto flushRun = [&] {
    if (runEnd > runBegin) sink.Source(runBegin, runEnd - runBegin);
    runBegin = runEnd = 0;
  };
  // A line without a line end can only be the file's last one; when anything
  // follows it now, it gets the file's line end first.
  bool unterminated = false;
  auto emit = [&](uint32_t index) {
    const Line& l = lines_[index];
    if (l.dead) return;
    if (unterminated) {
      flushRun();
      sink.Text(EolText(newEol_));
    }
    unterminated = EolOf(l.eol) == Eol::kNone;
    if (!l.edited) {
      const size_t begin = l.offset;
      const size_t end = begin + LengthOf(l) + EolText(EolOf(l.eol)).size();
      if (runEnd != begin || runEnd == 0) {
        flushRun();
        runBegin = begin;
      }
      runEnd = end;
      return;
    }
    flushRun();
    sink.Text(TextOf(l));
    sink.Text(EolText(EolOf(l.eol)));
  };
  for (uint32_t i = 0; i < preambleEnd_; ++i) emit(i);
  for (const Section& s : sections_) {
    if (sink.Done()) return;
    if (!s.dead) ForEachLine(s, emit);
  }
  flushRun();
}

std::string IniDocument::Serialize() const {
  struct Append {
    const std::string& source;
    std::string out;
    void Source(size_t offset, size_t length) { out.append(source, offset, length); }
    void Text(std::string_view text) { out.append(text); }
    bool Done() const { return false; }
  } append{source_ ? *source_ : edits_, {}};
  // Room for the most the text can be, instead of a walk to measure it: each
  // rewritten text is followed by one byte in edits_ and by at most two as
  // its line end, and one line end may be added after an unterminated line.
  const size_t sourceSize = source_ ? source_->size() : 0;
  append.out.reserve(sourceSize + 2 * edits_.size() + 2);
  Emit(append);
  // Many erased lines leave much room unused; the text is kept as the file's
  // bytes after a flush, so it should not hold on to it.
  if (append.out.capacity() - append.out.size() > append.out.size() / 4 + 4096)
    append.out.shrink_to_fit();
  return std::move(append.out);
}

bool IniDocument::SerializesTo(const std::string& bytes) const {
  struct Compare {
    const std::string* source;
    const std::string& bytes;
    size_t pos = 0;
    bool same = true;
    void Source(size_t offset, size_t length) {
      // A slice that is where it was in the very same bytes needs no look.
      if (same && !(source == &bytes && offset == pos))
        same = pos + length <= bytes.size() &&
               std::memcmp(bytes.data() + pos, source->data() + offset, length) == 0;
      pos += length;
    }
    void Text(std::string_view text) {
      if (same) same = bytes.compare(std::min(pos, bytes.size()), text.size(), text) == 0;
      pos += text.size();
    }
    bool Done() const { return !same; }
  } compare{source_.get(), bytes};
  Emit(compare);
  return compare.same && compare.pos == bytes.size();
}

void IniDocument::Rebase(std::shared_ptr<const std::string> written) {
  size_t pos = bomSize_;
  bool unterminated = false;
  auto place = [&](uint32_t index) {
    Line& l = lines_[index];
    if (l.dead) return;
    // Serialize gave the unterminated line the file's line end because this
    // line follows it. The line itself still has none: should everything
    // after it go, it is the last line again and written without one.
    if (unterminated) pos += EolText(newEol_).size();
    const size_t length = LengthOf(l);
    l.offset = static_cast<uint32_t>(pos);
    l.edited = 0;
    pos += length + EolText(EolOf(l.eol)).size();
    unterminated = EolOf(l.eol) == Eol::kNone;
  };
  for (uint32_t i = 0; i < preambleEnd_; ++i) place(i);
  for (const Section& s : sections_)
    if (!s.dead) ForEachLine(s, place);
  source_ = std::move(written);
  edits_.clear();
  edits_.shrink_to_fit();
  editsGarbage_ = 0;
}

uint32_t IniDocument::AddLine(std::string_view text, Eol eol) {
  if (lines_.size() >= kNone - 1) throw std::length_error("an INI text of 4 G lines or more");
  Line line;
  line.edited = 1;
  line.eol = static_cast<uint32_t>(eol);
  lines_.push_back(line);
  const auto index = static_cast<uint32_t>(lines_.size() - 1);
  SetText(index, text);
  return index;
}

void IniDocument::SetText(uint32_t index, std::string_view text) {
  if (edits_.size() + text.size() + 1 >= kNone)
    throw std::length_error("more than 4 GiB of changed INI text");
  Line& l = lines_[index];
  if (l.edited) editsGarbage_ += LengthOf(l) + 1;
  l.offset = static_cast<uint32_t>(edits_.size());
  l.length = static_cast<uint32_t>(std::min<size_t>(text.size(), kLongLine));
  l.edited = 1;
  edits_.append(text).push_back('\n');
}

void IniDocument::Retire(const Line& l) {
  ++deadLines_;
  if (l.edited) editsGarbage_ += LengthOf(l) + 1;
}

uint32_t IniDocument::FindSection(std::string_view name) const {
  return sectionIndex_.Find(FoldedHash(name, kSectionSeed),
                            [&](uint32_t id) { return SameName(NameOf(sections_[id]), name); });
}

void IniDocument::IndexSection(uint32_t index) {
  Section& s = sections_[index];
  const std::string_view name = NameOf(s);
  const uint32_t first = sectionIndex_.Emplace(
      s.nameHash, index, [&](uint32_t id) { return SameName(NameOf(sections_[id]), name); });
  if (first == IdTable::kNoId) {
    s.lastSame = index;
    return;
  }
  Section& head = sections_[first];
  s.duplicate = true;
  sections_[head.lastSame].nextSame = index;
  head.lastSame = index;
}

void IniDocument::IndexKeys(const Section& copy) const {
  if (copy.keysIndexed) return;
  copy.keysIndexed = true;
  ForEachLine(copy, [&](uint32_t index) {
    Line& line = lines_[index];
    if (!line.entry || line.dead) return;
    const std::string_view key = KeyOf(line);
    const uint32_t first = keyIndex_.Emplace(FoldedHash(key, copy.uid), index, [&](uint32_t id) {
      const Line& l = lines_[id];
      return l.section == copy.uid && SameName(KeyOf(l), key);
    });
    if (first != IdTable::kNoId) {
      line.duplicate = 1;
      lines_[first].repeated = 1;
    }
  });
}

uint32_t IniDocument::FindInCopy(const Section& copy, std::string_view key) const {
  IndexKeys(copy);
  return keyIndex_.Find(FoldedHash(key, copy.uid), [&](uint32_t id) {
    const Line& l = lines_[id];
    return l.section == copy.uid && SameName(KeyOf(l), key);
  });
}

std::pair<uint32_t, uint32_t> IniDocument::FindEntry(uint32_t s, std::string_view key) const {
  for (uint32_t copy = s; copy != kNone; copy = sections_[copy].nextSame) {
    const uint32_t at = FindInCopy(sections_[copy], key);
    if (at != IdTable::kNoId) return {copy, at};
  }
  return {kNone, kNone};
}

void IniDocument::CompactSections() {
  std::vector<Section> live;
  live.reserve(sections_.size() - deadSections_);
  for (Section& s : sections_) {
    if (s.dead) continue;
    s.duplicate = false;
    s.nextSame = s.lastSame = kNone;
    live.push_back(std::move(s));
  }
  sections_ = std::move(live);
  deadSections_ = 0;
  sectionIndex_.Clear();
  sectionIndex_.Reserve(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) IndexSection(static_cast<uint32_t>(i));
}

// Moves the live lines into document order without the dead ones, and the
// rewritten texts into a fresh buffer. A section's added entries join its
// body, so that later additions still go after them and before the trailer.
void IniDocument::CompactLines() {
  std::vector<uint32_t> renumbered(lines_.size(), kNone);
  std::vector<Line> lines;
  lines.reserve(lines_.size() - deadLines_);
  std::string edits;
  auto keep = [&](uint32_t index) {
    Line l = lines_[index];
    if (l.dead) return;
    if (l.edited) {
      const std::string_view text = TextOf(l);
      l.offset = static_cast<uint32_t>(edits.size());
      edits.append(text).push_back('\n');
    }
    renumbered[index] = static_cast<uint32_t>(lines.size());
    lines.push_back(l);
  };
  for (uint32_t i = 0; i < preambleEnd_; ++i) keep(i);
  preambleEnd_ = static_cast<uint32_t>(lines.size());
  for (Section& s : sections_) {
    if (s.dead) continue;
    keep(s.header);
    s.header = renumbered[s.header];
    const auto bodyBegin = static_cast<uint32_t>(lines.size());
    for (uint32_t i = s.bodyBegin; i < s.bodyEnd; ++i) keep(i);
    for (uint32_t i : s.added) keep(i);
    const auto bodyEnd = static_cast<uint32_t>(lines.size());
    for (uint32_t i = s.bodyEnd; i < s.trailerEnd; ++i) keep(i);
    s.bodyBegin = bodyBegin;
    s.bodyEnd = bodyEnd;
    s.trailerEnd = static_cast<uint32_t>(lines.size());
    s.added = {};
  }
  for (Section& s : sections_) {
    if (!s.dead) continue;
    s.header = kNone;
    s.bodyBegin = s.bodyEnd = s.trailerEnd = 0;
  }
  keyIndex_.RenumberIds([&](uint32_t id) { return renumbered[id]; });
  lines_ = std::move(lines);
  edits_ = std::move(edits);
  deadLines_ = 0;
  editsGarbage_ = 0;
}

void IniDocument::MaybeCompact() {
  if (deadSections_ > kCompactMinimum && deadSections_ > sections_.size() / 2) CompactSections();
  const bool linesMostlyDead = deadLines_ > kCompactMinimum && deadLines_ > lines_.size() / 2;
  const bool editsMostlyGarbage = editsGarbage_ > kEditsMinimum &&
                                  editsGarbage_ > edits_.size() / 2 &&
                                  editsGarbage_ > lines_.size() * sizeof(Line);
  if (linesMostlyDead || editsMostlyGarbage) CompactLines();
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  const uint32_t s = FindSection(TrimBlanks(section));
  if (s == kNone) return std::nullopt;
  const auto [copy, at] = FindEntry(s, TrimBlanks(key));
  if (copy == kNone) return std::nullopt;
  std::string_view storedKey;
  std::string_view rawValue;
  SplitEntry(TextOf(lines_[at]), storedKey, rawValue);
  return ValueText(rawValue);
}

Change IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                        bool exact) {
  // A line break would end the entry early and turn the rest into lines of
  // their own, even a section header: refuse rather than corrupt the store.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return Change::kRefused;
  const std::string keyText = Escape(TrimBlanks(key));

  uint32_t s = FindSection(TrimBlanks(section));
  if (s == kNone) {
    const std::string name = Escape(TrimBlanks(section));
    const uint32_t header = AddLine("[" + name + "]", newEol_);
    Section& added = sections_.emplace_back();
    added.header = header;
    added.uid = nextUid_++;
    added.nameHash = FoldedHash(name, kSectionSeed);
    s = static_cast<uint32_t>(sections_.size() - 1);
    IndexSection(s);
  }

  const auto [copy, at] = FindEntry(s, keyText);
  if (copy == kNone) {
    const uint32_t uid = sections_[s].uid;
    const uint32_t line = AddLine(keyText + "=" + RawValueFor(keyText, value, exact), newEol_);
    lines_[line].entry = 1;
    lines_[line].section = uid;
    sections_[s].added.push_back(line);
    keyIndex_.Emplace(FoldedHash(keyText, uid), line, [](uint32_t) { return false; });
    return Change::kChanged;
  }

  std::string_view storedKey;
  std::string_view rawValue;
  SplitEntry(TextOf(lines_[at]), storedKey, rawValue);
  const std::string valueText = RawValueFor(storedKey, value, exact);
  if (rawValue == valueText) return Change::kUnchanged;
  std::string text;
  text.reserve(storedKey.size() + 1 + valueText.size());
  text.append(storedKey).append("=").append(valueText);
  SetText(at, text);
  MaybeCompact();
  return Change::kChanged;
}

Change IniDocument::EraseSection(std::string_view section) {
  const std::string_view name = TrimBlanks(section);
  const uint32_t first = FindSection(name);
  if (first == kNone) return Change::kUnchanged;
  sectionIndex_.Erase(sections_[first].nameHash, [&](uint32_t id) { return id == first; });
  for (uint32_t i = first; i != kNone;) {
    Section& s = sections_[i];
    ForEachLine(s, [&](uint32_t index) {
      Line& l = lines_[index];
      if (l.dead) return;
      if (l.entry && !l.duplicate && s.keysIndexed) {
        keyIndex_.Erase(FoldedHash(KeyOf(l), s.uid), [&](uint32_t id) { return id == index; });
      }
      Retire(l);
      l.dead = 1;
    });
    const uint32_t next = s.nextSame;
    s.added = {};  // frees its list now
    s.dead = true;
    ++deadSections_;
    i = next;
  }
  MaybeCompact();
  return Change::kChanged;
}

Change IniDocument::EraseKey(std::string_view section, std::string_view key) {
  const uint32_t head = FindSection(TrimBlanks(section));
  if (head == kNone) return Change::kUnchanged;
  const std::string_view name = TrimBlanks(key);
  Change change = Change::kUnchanged;
  // A later copy of the section would otherwise show its entry of the key.
  for (uint32_t c = head; c != kNone; c = sections_[c].nextSame) {
    const Section& s = sections_[c];
    const uint32_t first = FindInCopy(s, name);
    if (first == IdTable::kNoId) continue;
    keyIndex_.Erase(FoldedHash(name, s.uid), [&](uint32_t id) { return id == first; });
    if (lines_[first].repeated) {
      ForEachLine(s, [&](uint32_t index) {
        Line& l = lines_[index];
        if (l.duplicate && !l.dead && SameName(KeyOf(l), name)) {
          Retire(l);
          l.dead = 1;
        }
      });
    }
    Retire(lines_[first]);
    lines_[first].dead = 1;
    change = Change::kChanged;
  }
  MaybeCompact();
  return change;
}

bool IniDocument::HasSection(std::string_view section) const {
  return FindSection(TrimBlanks(section)) != kNone;
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const {
  const uint32_t s = FindSection(TrimBlanks(section));
  return s != kNone && FindEntry(s, TrimBlanks(key)).first != kNone;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const uint32_t first = FindSection(TrimBlanks(section));
  if (first == kNone) return keys;
  // Later copies add only the keys that no earlier copy has.
  for (uint32_t c = first; c != kNone; c = sections_[c].nextSame) {
    IndexKeys(sections_[c]);
    ForEachLine(sections_[c], [&](uint32_t index) {
      const Line& l = lines_[index];
      if (!l.entry || l.dead || l.duplicate) return;
      const std::string_view key = KeyOf(l);
      if (c == first || FindEntry(first, key).first == c) keys.push_back(Unescape(key));
    });
  }
  return keys;
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  names.reserve(sectionIndex_.Size());
  for (const Section& s : sections_)
    if (!s.dead && !s.duplicate) names.push_back(Unescape(NameOf(s)));
  return names;
}

}  // namespace ostrel::ini
