// The INI text held in memory: every line of the file in its order, with hash
// indexes of the sections and of the keys of each section so that a lookup or
// a write costs the same in a store of ten lines and of a hundred thousand.
//
// Lines that are neither section headers nor entries (blank lines, comments,
// lines without "=", text before the first section, damaged bytes) are kept as
// they were and so is each line's end; an unchanged document serializes to the
// bytes it was parsed from. Names are given and returned as the caller sees
// them ("=" plain); the 0xFD escape is applied here.
//
// A UTF-8 byte-order mark (as Windows editors save) is no part of the first
// line and is written back. LF, CR LF and a lone CR each end a line. A
// section that occurs again later in the file is one section: its later
// copies add the keys the earlier ones lack, and stay where they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrel::ini {

enum class Eol : uint8_t { kNone, kLf, kCrLf, kCr };

enum class Change : uint8_t {
  kUnchanged,  // the document already said so
  kChanged,
  kRefused,  // a name or value holds a line break and cannot be stored
};

class IniDocument {
 public:
  // Never fails: whatever cannot be understood is kept as text.
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  // The value as read (quotes removed, un-escaped); nullopt when missing.
  // Of several entries with the same key the first in the file is seen.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Rewrites an existing entry's line as "key=value" (key in its stored
  // spelling), or appends a new entry after the last entry of its section,
  // or a new section at the end of the text. A value enclosed in quotes is
  // written as it is (it then reads back without them), unless exact asks
  // for it to read back as given.
  Change Set(std::string_view section, std::string_view key, std::string_view value,
             bool exact = false);
  // Removes every section of that name with all its lines.
  Change EraseSection(std::string_view section);
  // Removes every entry of that key in every copy of the section; the others
  // keep their order.
  Change EraseKey(std::string_view section, std::string_view key);

  bool HasSection(std::string_view section) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  // Keys of the section (all its copies) in file order, each name once.
  std::vector<std::string> Keys(std::string_view section) const;
  // Section names in file order, each name once.
  std::vector<std::string> Sections() const;
  // Cheaper than Sections().empty() on a large store.
  bool HasSections() const { return !index_.empty(); }

 private:
  static constexpr int32_t kNoLine = -1;

  // A line read from the file points into the file's bytes until it is
  // rewritten: the bytes stay in file order in one buffer, so writing the
  // file back reads memory in sequence however large the store is.
  struct Line {
    std::string text;   // a rewritten line, without its line end
    size_t offset = 0;  // an unchanged line: where it is in source_
    size_t length = 0;
    bool sourced = false;
    Eol eol = Eol::kNone;
    bool entry = false;
    bool dead = false;
    // A later entry whose key an earlier entry of the section already has.
    bool duplicate = false;
    // Next entry of the section with the same key: they are erased together.
    int32_t nextSame = kNoLine;
  };

  struct Section {
    Line header;
    std::string folded;
    // Lines up to and including the last entry; new entries go at its end.
    std::vector<Line> body;
    // Blank lines and comments after the last entry, before the next header.
    std::vector<Line> trailer;
    std::unordered_map<std::string, int32_t> keys;  // folded key -> first entry
    size_t deadLines = 0;
    bool dead = false;
    bool duplicate = false;
    // Copies of a section chain in file order; the first knows the last, so
    // that a file of many copies still parses in linear time.
    int32_t nextSame = kNoLine;
    int32_t lastSame = kNoLine;
  };

  const Section* Find(std::string_view section) const;
  Section* Find(std::string_view section);
  // The first entry of a key (in its folded form) in the section s (the
  // first copy of its name) or in its later copies: the copy that holds it
  // and the entry's index.
  std::pair<const Section*, int32_t> FindEntry(const Section& s, const std::string& folded) const;
  void IndexSection(int32_t index);
  void IndexEntries(Section& s) const;
  void CompactSections();
  void CompactBody(Section& s) const;
  std::string_view TextOf(const Line& l) const {
    return l.sourced ? std::string_view(source_).substr(l.offset, l.length)
                     : std::string_view(l.text);
  }
  static void SetText(Line& l, std::string text) {
    l.text = std::move(text);
    l.sourced = false;
  }

  std::string source_;          // the bytes the document was read from
  std::vector<Line> preamble_;  // text before the first section
  std::vector<Section> sections_;
  std::unordered_map<std::string, int32_t> index_;  // folded name -> first section
  size_t deadSections_ = 0;
  Eol newEol_ = Eol::kLf;  // the file's first line end, for the lines we add
  size_t bomSize_ = 0;     // the byte-order mark at the start of source_
};

}  // namespace ostrel::ini
