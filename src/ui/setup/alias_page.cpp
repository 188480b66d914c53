#include "ui/setup/alias_page.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

void AliasPage::Load() {}
void AliasPage::Save() {}
void AliasPage::StringGridAliasSetEditText(int, int, const std::string&) {}
bool AliasPage::StringGridAliasSelectCell(int, int) { return true; }
void AliasPage::StringGridAliasEnter() {}
void AliasPage::StringGridAliasExit(const std::string&) {}
bool AliasPage::StringGridAliasKeyDown(const KeyStroke&) { return false; }
bool AliasPage::StringGridAliasKeyPress(char) { return false; }

}  // namespace ostrel
