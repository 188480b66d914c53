/*
 * The constructor copies the renamed row, the existing row and the old name out of the editing
 * state, then builds each choice from columns 1 to 3 of both rows. The texts read the existing
 * row's name from the grid each time they are built. OK writes only the choices left on item 0,
 * since item 1 is already the existing row's value.
 */
#include "ui/setup/combine_rules.h"

#include <cctype>

namespace ostrel {

namespace {
const char* const kTitles[3] = {"FTP Address:", "FTP UserID:", "Password:"};
}

CombineRules::CombineRules(Grid& grid, const TGridEntryVal& entry, const std::string& setupCaption)
    : grid_(grid),
      renamedRow_(entry.row),
      existingRow_(entry.pendingRow),
      oldName_(entry.rowKey),
      setupCaption_(setupCaption) {
  for (int i = 0; i < 3; ++i) {
    Choice& choice = choices_[i];
    choice.title = kTitles[i];
    choice.items = {grid_.Cell(i + 1, renamedRow_), grid_.Cell(i + 1, existingRow_)};
    // Nothing to choose between equal values.
    choice.enabled = choice.items[0] != choice.items[1];
    // The default keeps the existing row's value, so OK alone changes nothing.
    choice.itemIndex = 1;
  }
}

std::string CombineRules::MessageLine() const {
  return "You have changed the FTP ID of \"" + oldName_ + "\" to \"" + grid_.Cell(0, existingRow_) +
         "\", which already exists.";
}

std::string CombineRules::OkLine() const {
  return "\"OK\":          Combine the scripts using the Original or Changed row values you "
         "select, or";
}

std::string CombineRules::CancelLine() const {
  return "\"Cancel\":  Ignore change and restore FTP ID with  \"" + oldName_ + "\"";
}

std::string CombineRules::Caption() const {
  std::string product;
  for (char c : setupCaption_) {
    // Example: a caption of "Abc2 Setup" yields "Abc2".
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    product += c;
  }
  return product + ": Combine FTP scripts into \"" + grid_.Cell(0, existingRow_) + "\"";
}

void CombineRules::BitBtnOKClick() {
  for (int i = 0; i < 3; ++i)
    if (choices_[i].itemIndex == 0) grid_.SetCell(i + 1, existingRow_, choices_[i].items[0]);
}

}  // namespace ostrel
