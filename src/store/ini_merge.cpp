#include "store/ini_merge.h"

#include <optional>
#include <string>

namespace ostrel::ini {

// Compares the documents as the program reads them (sections and keys
// without regard to letter case, values as read) rather than line by line:
// what matters is which values changed, not how the lines were moved about.
void ReplayChanges(const IniDocument& base, const IniDocument& ours, IniDocument& fresh) {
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
}

}  // namespace ostrel::ini
