// What the two Setup grids share: the remembered cell, the typing that keeps
// a blank row under the last name, the row deletion with its confirmation,
// and the clean-up of a name typed with enclosing angle brackets.
#pragma once

#include <string>

#include "ui/setup/grid_entry.h"
#include "view/controls.h"

namespace ostrel {

class SetupPageServices;

class GridRows {
 public:
  // firstRow: the first row a user may edit (below the header and any
  // built-in rows).
  GridRows(SetupPageServices& frame, Grid& grid, TGridEntryVal& entry, int firstRow)
      : frame_(frame), grid_(grid), entry_(entry), firstRow_(firstRow) {}

  // Remembers the cell (col, row) as it is now, with its row's name.
  void Remember(int col, int row);
  // Whether the remembered cell no longer holds what it held when remembered.
  bool RememberedCellChanged() const;
  // The editor of (col, row) now holds text: offers Undo when the remembered
  // cell changed, adds a blank row under a name typed into the last row,
  // drops it again when that fresh name is erased, and otherwise goes back
  // to a pending row.
  void Typed(int col, int row, const std::string& text);
  // The name of the current row without enclosing angle brackets and outer
  // blanks, put back into the cell; then the other row (from fromRow on)
  // with the same name ignoring case, or -1.
  int CleanNameAndFindDuplicate(int fromRow);
  // Trims the remembered cell, which the user is leaving.
  void TrimRemembered();
  // Asks "Delete "{name}"?" unless ask is false; on Yes removes the row from
  // the grid. False when the user declined or the dialog is not active.
  bool ConfirmAndRemove(const std::string& name, bool ask, int row);
  // Moves the rows below row up by one and drops the last row.
  void RemoveRow(int row);
  // Adds (extra > 0) or drops rows at the end; added rows are blank.
  void Resize(int rows);

 private:
  SetupPageServices& frame_;
  Grid& grid_;
  TGridEntryVal& entry_;
  int firstRow_;
};

// text without a leading "<" and the first ">" after it, when it has both.
std::string WithoutAngleBrackets(const std::string& text);

}  // namespace ostrel
