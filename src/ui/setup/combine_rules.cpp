#include "ui/setup/combine_rules.h"

namespace ostrel {

CombineRules::CombineRules(Grid& grid, const TGridEntryVal& entry, const std::string& setupCaption)
    : grid_(grid),
      renamedRow_(entry.row),
      existingRow_(entry.pendingRow),
      oldName_(entry.rowKey),
      setupCaption_(setupCaption) {}

std::string CombineRules::MessageLine() const { return ""; }
std::string CombineRules::OkLine() const { return ""; }
std::string CombineRules::CancelLine() const { return ""; }
std::string CombineRules::Caption() const { return ""; }
void CombineRules::BitBtnOKClick() {}

}  // namespace ostrel
