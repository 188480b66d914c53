/*
 * Row handling shared by the Setup grids, working on one Grid and the TGridEntryVal it shares with
 * its page. Remember takes a snapshot of a cell and its row's name. RememberedCellChanged, Typed
 * and TrimRemembered later compare against that snapshot or act on it. Typed keeps a blank row
 * under the last named row, and CleanNameAndFindDuplicate tidies the current row's name before
 * searching. ConfirmAndRemove and RemoveRow shift the later rows up, never touching rows above
 * firstRow_.
 */
#include "ui/setup/grid_rows.h"

#include "ui/setup/setup_page_services.h"
#include "util/strbox.h"

namespace ostrel {

// Only the text between the leading "<" and the first ">" after it is kept: "<a>b>" gives "a" and
// "<>" gives "".
std::string WithoutAngleBrackets(const std::string& text) {
  if (text.size() < 2 || text.front() != '<' || text.back() != '>') return text;
  return text.substr(1, text.find('>', 1) - 1);
}

void GridRows::Remember(int col, int row) {
  // Outside the grid, only row becomes -1; the stale col and text are then ignored by every
  // reader, which checks row first.
  if (row < 0 || row >= grid_.RowCount()) {
    entry_.row = -1;
    return;
  }
  entry_.col = col;
  entry_.row = row;
  entry_.cellText = grid_.Cell(col, row);
  entry_.rowKey = grid_.Cell(0, row);
}

bool GridRows::RememberedCellChanged() const {
  // Nothing remembered, or a row the grid no longer has, counts as unchanged.
  if (entry_.row < 0 || entry_.row >= grid_.RowCount()) return false;
  return grid_.Cell(entry_.col, entry_.row) != entry_.cellText;
}

void GridRows::Resize(int rows) {
  const int old = grid_.RowCount();
  grid_.SetRowCount(rows);
  // A real grid keeps the texts of rows it dropped and shows them again.
  for (int r = old; r < rows; ++r)
    for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetCell(c, r, "");
}

void GridRows::Typed(int col, int row, const std::string& text) {
  if (row < 0 || row >= grid_.RowCount()) return;
  grid_.SetCell(col, row, text);
  frame_.SetUndoEnabled(RememberedCellChanged());
  const int last = grid_.RowCount() - 1;
  // A name typed into the last row makes the grid one row longer, so the user can always start
  // another name.
  if (row == last && !grid_.Cell(0, row).empty()) {
    // A new name always keeps a blank row under it.
    Resize(grid_.RowCount() + 1);
  } else if (row == last - 1 && TrimLeft(grid_.Cell(0, row)).empty() && entry_.row == row &&
             entry_.rowKey.empty()) {
    // The fresh name was erased again: its blank row goes.
    grid_.SetCell(0, row, "");
    grid_.SetRowCount(last);
  } else if (entry_.pendingRow >= 0) {
    // A pending row is used once: it is cleared even when the grid has since become too short to
    // go there.
    if (entry_.pendingRow < grid_.RowCount()) grid_.SetCurrent(0, entry_.pendingRow);
    entry_.pendingRow = -1;
  }
}

// Cleans the current row, whatever fromRow is; the search for a match ignores letter case.
int GridRows::CleanNameAndFindDuplicate(int fromRow) {
  const int row = grid_.Row();
  const std::string name = Trim(WithoutAngleBrackets(grid_.Cell(0, row)));
  grid_.SetCell(0, row, name);
  // An empty name would match the blank row.
  if (name.empty()) return -1;
  for (int r = fromRow; r < grid_.RowCount(); ++r)
    if (r != row && SameText(grid_.Cell(0, r), name)) return r;
  return -1;
}

void GridRows::TrimRemembered() {
  if (entry_.row < 0 || entry_.row >= grid_.RowCount()) return;
  grid_.SetCell(entry_.col, entry_.row, Trim(grid_.Cell(entry_.col, entry_.row)));
}

bool GridRows::ConfirmAndRemove(const std::string& name, bool ask, int row) {
  if (!frame_.DialogActive()) return false;
  if (ask && frame_.Message("Delete \"" + name + "\"?", MsgKind::Confirmation, mbYes | mbNo,
                            "Delete record") != mrYes)
    return false;
  RemoveRow(row);
  return true;
}

void GridRows::RemoveRow(int row) {
  const int rows = grid_.RowCount();
  // Rows above firstRow_ and rows past the end are never removed.
  if (row < firstRow_ || row >= rows) return;
  for (int r = row; r + 1 < rows; ++r)
    for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetCell(c, r, grid_.Cell(c, r + 1));
  for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetCell(c, rows - 1, "");
  grid_.SetRowCount(rows - 1);
  // When the current row was the one that disappeared, it moves up: 5 rows, current 4, remove any,
  // giving 4 rows and current 3.
  if (grid_.Row() >= rows - 1) grid_.SetCurrent(grid_.Col(), rows - 2);
}

}  // namespace ostrel
