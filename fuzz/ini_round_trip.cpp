// The store's INI text, read from arbitrary bytes and changed by arbitrary
// writes. Whatever the bytes, an unchanged document writes back the bytes it
// was read from, and whatever was written reads back, from the written text,
// exactly as the document in memory shows it: the sections and keys in
// their order, the first writer's spelling, and every value. A flush in
// between (the document then reads its lines from what it wrote) changes
// none of that. Replaying the
// changes on an untouched copy of the file (what a flush does when another
// process saved the file meanwhile) must give the same values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/ini_document.h"
#include "store/ini_merge.h"
#include "store/ini_syntax.h"

namespace {

using ostrel::ini::Change;
using ostrel::ini::IniDocument;

// What the program can see of a document, in the order it sees it.
using View = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
// The same without order or letter case, as the merge compares. The merge
// carries keys, so a section left without keys is no value.
using Values = std::map<std::string, std::map<std::string, std::string>>;

View ViewOf(const IniDocument& doc) {
  View view;
  for (const std::string& section : doc.Sections()) {
    auto& keys = view.emplace_back(section, std::vector<std::pair<std::string, std::string>>{});
    for (const std::string& key : doc.Keys(section)) {
      std::optional<std::string> value = doc.Value(section, key);
      if (!value) {
        std::fprintf(stderr, "listed key [%s] %s has no value\n", section.c_str(), key.c_str());
        std::abort();
      }
      keys.second.emplace_back(key, *value);
    }
  }
  return view;
}

Values ValuesOf(const View& view) {
  Values values;
  for (const auto& [section, keys] : view) {
    if (keys.empty()) continue;
    auto& map = values[ostrel::ini::Fold(section)];
    for (const auto& [key, value] : keys) map[ostrel::ini::Fold(key)] = value;
  }
  return values;
}

void Dump(const char* title, const Values& values) {
  std::fprintf(stderr, "%s:\n", title);
  for (const auto& [section, keys] : values) {
    std::fprintf(stderr, "  [%s]\n", section.c_str());
    for (const auto& [key, value] : keys)
      std::fprintf(stderr, "    %s=%s\n", key.c_str(), value.c_str());
  }
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\n--- text (%zu bytes) ---\n%s\n---\n", what, text.size(), text.c_str());
  std::abort();
}

// Short names from a small alphabet meet each other often, in every letter
// case and with the bytes the INI text gives a meaning to.
std::string Name(FuzzedDataProvider& in) {
  static const char kBytes[] = "aAbB[]=;'\" \t\r\n\xFD#";
  std::string name;
  const size_t size = in.ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t i = 0; i < size; ++i)
    name += kBytes[in.ConsumeIntegralInRange<size_t>(0, sizeof kBytes - 2)];
  return name;
}

std::string Text(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? Name(in) : in.ConsumeRandomLengthString(16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string bytes = in.ConsumeRandomLengthString(4096);

  IniDocument doc = IniDocument::Parse(bytes);
  if (doc.Serialize() != bytes) Fail("an unchanged document wrote other bytes", bytes);
  if (!doc.SerializesTo(bytes)) Fail("an unchanged document was taken for a changed one", bytes);
  const View read = ViewOf(doc);
  if (ViewOf(IniDocument::Parse(doc.Serialize())) != read)
    Fail("the text reads back differently", bytes);

  for (int ops = 0; ops < 16 && in.remaining_bytes() > 0; ++ops) {
    const int kind = in.ConsumeIntegralInRange(0, 6);
    // Names often come from the document itself, so that existing entries
    // are changed, not only new ones added.
    std::string section = Text(in);
    std::string key = Text(in);
    if (!read.empty() && in.ConsumeBool()) {
      const auto& s = read[in.ConsumeIntegralInRange<size_t>(0, read.size() - 1)];
      section = s.first;
      if (!s.second.empty() && in.ConsumeBool())
        key = s.second[in.ConsumeIntegralInRange<size_t>(0, s.second.size() - 1)].first;
    }
    if (kind <= 3) {
      const std::string value = Text(in);
      const Change change = doc.Set(section, key, value);
      const bool breaks = ostrel::ini::HasLineBreak(section) || ostrel::ini::HasLineBreak(key) ||
                          ostrel::ini::HasLineBreak(value);
      if ((change == Change::kRefused) != breaks) Fail("a write refused or taken wrongly", value);
      // A value enclosed in quotes is the caller's way to keep outer blanks:
      // it reads back without the quotes.
      std::string expected = ostrel::ini::Unescape(value);
      if (ostrel::ini::EnclosedInQuotes(expected)) expected = expected.substr(1, expected.size() - 2);
      if (change != Change::kRefused && doc.Value(section, key) != expected)
        Fail("a written value reads differently", doc.Serialize());
    } else if (kind == 4) {
      doc.EraseKey(section, key);
      if (doc.HasKey(section, key)) Fail("an erased key is still there", doc.Serialize());
    } else if (kind == 5) {
      doc.EraseSection(section);
      if (doc.HasSection(section)) Fail("an erased section is still there", doc.Serialize());
    } else {
      const std::string text = doc.Serialize();
      const View before = ViewOf(doc);
      doc.Rebase(std::make_shared<const std::string>(text));
      if (doc.Serialize() != text || !doc.SerializesTo(text) || ViewOf(doc) != before)
        Fail("a flush changed the document", text);
    }
  }

  const std::string written = doc.Serialize();
  const View shown = ViewOf(doc);
  if (ViewOf(IniDocument::Parse(written)) != shown)
    Fail("the written text reads back differently", written);

  IniDocument fresh = IniDocument::Parse(bytes);
  ostrel::ini::ReplayChanges(IniDocument::Parse(bytes), doc, fresh);
  if (ValuesOf(ViewOf(fresh)) != ValuesOf(shown)) {
    Dump("ours", ValuesOf(shown));
    Dump("replayed", ValuesOf(ViewOf(fresh)));
    std::fprintf(stderr, "--- original ---\n%s\n--- ours ---\n%s\n", bytes.c_str(),
                 written.c_str());
    Fail("replaying the changes on the same file gave other values", fresh.Serialize());
  }
  return 0;
}
