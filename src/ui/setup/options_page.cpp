#include "ui/setup/options_page.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

void OptionsPage::Load() {}
void OptionsPage::Save() {}
void OptionsPage::ControlEnter(const std::string&) {}
void OptionsPage::PageExit() {}
void OptionsPage::CheckBoxClick(const std::string&) {}
void OptionsPage::BitBtnFileClick() {}
void OptionsPage::BitBtnUseIniClick() {}
void OptionsPage::EditRunJobDblClick() {}
void OptionsPage::EditUseINIDblClick() {}
void OptionsPage::EditUseINIExit(const std::string&) {}
void OptionsPage::ComboBoxRunJobParmsChange() {}
void OptionsPage::ComboBoxRunJobParmsPick() {}
void OptionsPage::ComboBoxRunJobParmsExit() {}

}  // namespace ostrel
