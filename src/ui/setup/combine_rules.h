// The combine dialog (TFormCombineFtp): when an FTP ID is renamed on the FTP
// ID page to the name of another, it asks whether to merge them and, for the
// address, user ID and password, whose value the survivor keeps. It works
// on the grid's cells only; the FTP ID page's next row commit writes the
// store. The view shows the texts and groups below and reports the choices.
#pragma once

#include <array>
#include <string>

#include "ui/setup/grid_entry.h"
#include "view/controls.h"

namespace ostrel {

class CombineRules {
 public:
  // One radio group: item 0 the renamed row's value, item 1 the existing
  // row's; disabled when the two are equal.
  struct Choice {
    std::string title;  // "FTP Address:", "FTP UserID:", "Password:"
    std::array<std::string, 2> items;
    bool enabled = true;
    int itemIndex = 1;
  };

  // grid: the FTP ID grid; entry: its editing state, whose row is the
  // renamed row R (rowKey its old name) and pendingRow the existing row E.
  // setupCaption: the Setup dialog's caption, whose leading run of letters
  // and digits names the product.
  CombineRules(Grid& grid, const TGridEntryVal& entry, const std::string& setupCaption);

  std::string MessageLine() const;  // "You have changed the FTP ID of ..."
  std::string OkLine() const;
  std::string CancelLine() const;
  std::string Caption() const;  // set on activation
  std::array<Choice, 3>& Choices() { return choices_; }

  // OK: copies the renamed row's value into the existing row for each group
  // with item 0 selected.
  void BitBtnOKClick();

 private:
  Grid& grid_;
  int renamedRow_;
  int existingRow_;
  std::string oldName_;
  std::string setupCaption_;
  std::array<Choice, 3> choices_;
};

}  // namespace ostrel
