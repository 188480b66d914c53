#include "ui/setup/script_detail_page.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

void ScriptDetailPage::Load() {}
bool ScriptDetailPage::Save() { return false; }
void ScriptDetailPage::LoadDetailLines() {}
std::string ScriptDetailPage::SectionKeyShown() { return ""; }
void ScriptDetailPage::RadioGroupSuUpDownClick() {}
void ScriptDetailPage::ComboBoxSuFtpChange() {}
void ScriptDetailPage::ComboBoxSuFtpPick() {}
void ScriptDetailPage::ComboBoxSuFtpExit() {}
void ScriptDetailPage::ComboBoxSuFtpDblClick() {}
void ScriptDetailPage::ComboBoxJobNameChange() {}
void ScriptDetailPage::ComboBoxJobNamePick() {}
void ScriptDetailPage::ComboBoxJobNameDropDown() {}
void ScriptDetailPage::ComboBoxJobNameExit() {}
void ScriptDetailPage::MemoFtpCommandsKeyDown(const KeyStroke&) {}
void ScriptDetailPage::MemoFtpCommandsExit(const std::string&) {}

}  // namespace ostrel
