// The INI text held in memory: the file's bytes, kept once, and a small
// record per line that says where the line is in them; hash tables of the
// sections and of the keys find a name in the same time in a store of ten
// lines and of millions. Names are hashed and compared where they are in the
// bytes, so loading a store allocates nothing per line, and writing it back
// copies the unchanged lines as slices of the original bytes. A section's
// keys are indexed when one of them is first looked up: loading the program's
// store reads the keys of a few sections only, not those of every job.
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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/ini_id_table.h"

namespace ostrel::ini {

enum class Eol : uint8_t { kNone, kLf, kCrLf, kCr };

enum class Change : uint8_t {
  kUnchanged,  // the document already said so
  kChanged,
  kRefused,  // a name or value holds a line break and cannot be stored
};

class IniDocument {
 public:
  // Never fails: whatever cannot be understood is kept as text. Stores up to
  // 4 GiB; larger bytes throw std::length_error.
  static IniDocument Parse(std::string_view bytes);
  // The same without a copy: the document keeps these bytes, and a caller
  // that keeps the file's bytes as well shares them.
  static IniDocument Parse(std::shared_ptr<const std::string> bytes);
  std::string Serialize() const;
  // Whether Serialize() would give exactly bytes. Far cheaper than building
  // the text when bytes are the ones the document reads its lines from: the
  // lines still where they were are not even compared.
  bool SerializesTo(const std::string& bytes) const;
  // Takes written, which must be what Serialize() gives now, as the bytes
  // the document reads its lines from: the rewritten lines' texts are freed
  // and the next SerializesTo(written) is cheap again.
  void Rebase(std::shared_ptr<const std::string> written);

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
  bool HasSections() const { return sectionIndex_.Size() != 0; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // A line this long or longer keeps kLongLine as its length, which is then
  // found again by looking for its end: its text holds no CR or LF.
  static constexpr uint32_t kLongLine = (1u << 25) - 1;

  // Twelve bytes a line, which is what lets a large store load in little
  // more memory than its file. A rewritten line's text is in edits_ (each
  // text followed by "\n"), every other line's in source_.
  struct Line {
    uint32_t offset = 0;
    uint32_t length : 25 = 0;
    uint32_t eol : 2 = 0;  // an Eol
    uint32_t entry : 1 = 0;
    uint32_t dead : 1 = 0;
    uint32_t edited : 1 = 0;
    // A later entry whose key an earlier entry of its section copy has.
    uint32_t duplicate : 1 = 0;
    // The first entry of a key that later entries of the copy repeat: an
    // erase of the key must look for them.
    uint32_t repeated : 1 = 0;
    uint32_t section = kNone;  // an entry's section copy (its uid)
  };

  // A section copy's lines are its header, the file's lines from bodyBegin
  // to trailerEnd (the body up to and including its last entry, then the
  // blank lines and comments before the next header) and the entries added
  // since, which go after the body.
  struct Section {
    uint32_t header = kNone;
    uint32_t bodyBegin = 0;
    uint32_t bodyEnd = 0;
    uint32_t trailerEnd = 0;
    std::vector<uint32_t> added;
    // Never reused, so that a key's place in the key table outlives the
    // renumbering of the sections.
    uint32_t uid = 0;
    uint32_t nameHash = 0;
    // Copies of a section chain in file order; the first knows the last, so
    // that a file of many copies still parses in linear time.
    uint32_t nextSame = kNone;
    uint32_t lastSame = kNone;
    bool dead = false;
    bool duplicate = false;
    // Whether its entries are in keyIndex_ and their duplicate marks set.
    mutable bool keysIndexed = false;
  };

  std::string_view TextOf(const Line& l) const;
  size_t LengthOf(const Line& l) const {
    return l.length != kLongLine ? l.length : TextOf(l).size();
  }
  std::string_view KeyOf(const Line& l) const;
  std::string_view NameOf(const Section& s) const;
  uint32_t AddLine(std::string_view text, Eol eol);
  void SetText(uint32_t line, std::string_view text);
  void Retire(const Line& l);
  uint32_t FindSection(std::string_view trimmedName) const;
  void IndexSection(uint32_t index);
  // The first entry of a key (un-escaped or escaped, trimmed) in the copy
  // that has it, searching from the first copy s of its section.
  std::pair<uint32_t, uint32_t> FindEntry(uint32_t s, std::string_view key) const;
  uint32_t FindInCopy(const Section& copy, std::string_view key) const;
  // Looking a key up indexes the keys of its section copy first; that
  // changes no content, which is why const lookups may do it.
  void IndexKeys(const Section& copy) const;
  template <class Visit>
  void ForEachLine(const Section& s, Visit visit) const;
  template <class Sink>
  void Emit(Sink& sink) const;
  void CompactSections();
  void CompactLines();
  void MaybeCompact();

  std::shared_ptr<const std::string> source_;  // the bytes the lines are read from
  std::string edits_;                          // texts of rewritten and added lines
  size_t editsGarbage_ = 0;                    // bytes of edits_ no line uses
  mutable std::vector<Line> lines_;            // mutable for IndexKeys' duplicate marks
  uint32_t preambleEnd_ = 0;                   // lines before the first section: [0, preambleEnd_)
  std::vector<Section> sections_;
  IdTable sectionIndex_;      // first copy of each section name
  mutable IdTable keyIndex_;  // first entry of each key of each indexed section copy
  size_t deadSections_ = 0;
  size_t deadLines_ = 0;
  uint32_t nextUid_ = 0;
  Eol newEol_ = Eol::kLf;  // the file's first line end, for the lines we add
  size_t bomSize_ = 0;     // the byte-order mark at the start of source_
};

}  // namespace ostrel::ini
