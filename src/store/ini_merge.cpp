#include "store/ini_merge.h"

#include <optional>
#include <string>

#include "store/ini_syntax.h"

namespace ostrel::ini {

// Compares the documents as the program reads them (sections and keys
// without regard to letter case, values as read) rather than line by line:
// what matters is which values changed, not how the lines were moved about.
void ReplayChanges(const IniDocument& base, const IniDocument& ours, IniDocument& fresh,
                   const std::vector<OneMark>& oneMarks) {
  for (const std::string& section : base.Sections()) {
    if (!ours.HasSection(section)) fresh.EraseSection(section);
  }
  for (const std::string& section : ours.Sections()) {
    const bool known = base.HasSection(section);
    if (known) {
      for (const std::string& key : base.Keys(section)) {
        if (!ours.HasKey(section, key)) fresh.EraseKey(section, key);
      }
    }
    for (const std::string& key : ours.Keys(section)) {
      std::optional<std::string> value = ours.Value(section, key);
      if (!value) continue;
      if (known && base.Value(section, key) == value) continue;
      // Our values hold no line break (they were stored), so Set takes them;
      // they were read, so they must read back exactly as they are.
      fresh.Set(section, key, *value, true);
    }
  }
  for (const OneMark& mark : oneMarks) {
    std::string marked;
    for (const std::string& key : ours.Keys(mark.section)) {
      if (ours.Value(mark.section, key) != mark.on) continue;
      if (base.HasSection(mark.section) && base.Value(mark.section, key) == mark.on) continue;
      marked = key;
    }
    if (marked.empty()) continue;
    for (const std::string& key : fresh.Keys(mark.section)) {
      if (!SameName(key, marked) && fresh.Value(mark.section, key) == mark.on)
        fresh.Set(mark.section, key, mark.off, true);
    }
  }
}

}  // namespace ostrel::ini
