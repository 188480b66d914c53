/*
 * Keeps the Alias grid in step with the [Alias] section. Load fills a header row, three fixed
 * built-in rows, the user's names sorted with CompareListOrder, and one blank row for a new alias.
 * Cell moves and leaving the grid go through CellCommit, which compares the cell remembered in
 * entry_ with the grid and marks the page changed. DuplicateCheck runs first whenever the user
 * leaves a nonblank name cell. Nothing is written until Save rewrites the whole section, and only
 * when entry_ is marked changed.
 */
#include "ui/setup/alias_page.h"

#include <algorithm>
#include <vector>

#include "ui/setup/grid_rows.h"
#include "ui/setup/setup_page_services.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

// Below the header, the aliases the program fills in itself.
constexpr int kFirstUserRow = 4;
// Row 0 is the header and rows 1 to 3 the built-in aliases, whose second column only says where
// the value comes from.
const char* const kFixedRows[kFirstUserRow][2] = {
    {"Alias:", "Replacement value:"},
    {"Addr", "System-assigned from Ftp ID page"},
    {"Password", "System-assigned from Ftp ID page"},
    {"UserID", "System-assigned from Main form"},
};

// Header row 0 is excluded, so StringGridAliasKeyPress swallows typing only on rows 1 to 3.
bool BuiltInRow(int row) { return row >= 1 && row < kFirstUserRow; }

}  // namespace

Grid& AliasPage::GridView() { return frame_.View().StringGridAlias(); }

void AliasPage::Load() {
  Grid& grid = GridView();
  TIniFile& store = frame_.Store();
  std::vector<std::string> names = store.ReadSection("Alias");
  // The stable sort keeps the section's own order among names that CompareListOrder ranks equal.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareListOrder(a, b) < 0;
  });
  const int count = static_cast<int>(names.size());
  // Two user aliases give 4 + 2 + 1 = 7 rows, with the blank row for a new alias at index 6.
  grid.SetRowCount(kFirstUserRow + count + 1);
  for (int r = 0; r < kFirstUserRow; ++r)
    for (int c = 0; c < 2; ++c) grid.SetCell(c, r, kFixedRows[r][c]);
  for (int i = 0; i < count; ++i) {
    grid.SetCell(0, kFirstUserRow + i, names[i]);
    grid.SetCell(1, kFirstUserRow + i, store.ReadString("Alias", names[i], ""));
  }
  grid.SetCell(0, kFirstUserRow + count, "");
  grid.SetCell(1, kFirstUserRow + count, "");
  grid.SetCurrent(0, kFirstUserRow);
  // Remembered now, so that an edit of the first cell counts as a change.
  GridRows(frame_, grid, entry_, kFirstUserRow).Remember(0, kFirstUserRow);
  // Reset last, so loading the grid never leaves the page marked changed.
  entry_.changed = ChangeMark::Unchanged;
}

void AliasPage::Save() {
  if (entry_.changed != ChangeMark::Changed) return;
  Grid& grid = GridView();
  TIniFile& store = frame_.Store();
  TIniVal& values = frame_.Values();
  // The section is rebuilt from the grid, so a removed row's key disappears, and the built-in rows
  // are never written.
  store.EraseSection("Alias");
  for (int r = kFirstUserRow; r < grid.RowCount(); ++r) {
    const std::string name = grid.Cell(0, r);
    // A row with an empty name, such as the blank row at the end, is skipped along with its value.
    if (name.empty()) continue;
    std::string value = grid.Cell(1, r);
    // Outer blanks survive the INI file only inside quotes.
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) value = "'" + value + "'";
    store.WriteString("Alias", name, value);
  }
  // values.currentParms becomes a key set to true in the Parms section; nothing is written when it
  // is empty.
  if (!values.currentParms.empty()) store.WriteBool("Parms", values.currentParms, true);
  // The script file must stay named: a removed row brings back the one in use.
  if (!store.KeyExists("Alias", "ScriptFile"))
    store.WriteString("Alias", "ScriptFile", values.scriptFile);
  else
    values.scriptFile = store.ReadString("Alias", "ScriptFile", "");
}

void AliasPage::StringGridAliasSetEditText(int col, int row, const std::string& text) {
  // The header and built-in rows never reach the edit handling.
  if (row < kFirstUserRow) return;
  GridRows(frame_, GridView(), entry_, kFirstUserRow).Typed(col, row, text);
}

bool AliasPage::StringGridAliasSelectCell(int col, int row) {
  Grid& grid = GridView();
  // Moves onto the header, the built-in rows or past the end are refused.
  if (row < kFirstUserRow || row >= grid.RowCount()) return false;
  // A set pendingRow means a refused duplicate is still being handled, so the check is not run
  // again.
  if (grid.Col() == 0 && !Trim(grid.Cell(0, grid.Row())).empty() && entry_.pendingRow < 0)
    DuplicateCheck();
  if (row >= grid.RowCount()) {
    // A refused new alias took its blank row away.
    const int back = grid.RowCount() - 1;
    // The commit targets the row that is now last instead of the cell asked for.
    CellCommit(0, back);
    grid.SetCurrent(0, back);
    frame_.SetUndoEnabled(false);
    return false;
  }
  CellCommit(col, row);
  frame_.SetUndoEnabled(false);
  return true;
}

void AliasPage::StringGridAliasEnter() {
  Grid& grid = GridView();
  // Entering starts tracking the current cell unless one is already remembered; a fixed row is not
  // tracked.
  if (entry_.row < 0 && grid.Row() >= kFirstUserRow)
    GridRows(frame_, grid, entry_, kFirstUserRow).Remember(grid.Col(), grid.Row());
  frame_.SetUndoEnabled(false);
}

void AliasPage::StringGridAliasExit(const std::string& nextFocus) {
  // Leaving for Cancel commits nothing, so the current cell is neither checked nor marked as a
  // change.
  if (nextFocus == "CancelBtn") return;
  Grid& grid = GridView();
  // Toward OK, the current cell goes through the same duplicate check as a cell move, so a name
  // typed last is caught too.
  if (nextFocus == "OKBtn") StringGridAliasSelectCell(grid.Col(), grid.Row());
  CellCommit(grid.Col(), grid.Row());
}

bool AliasPage::StringGridAliasKeyDown(const KeyStroke& key) {
  // Only a plain Tab or Shift+Tab is handled here; any other key is left to the grid.
  if (key.key != vkTab || key.ctrl || key.alt) return false;
  Grid& grid = GridView();
  const int lastCol = grid.ColCount() - 1;
  const int lastRow = grid.RowCount() - 1;
  int col = -1, row = -1;
  // Around the ends of the user's rows, never onto the built-in ones.
  if (!key.shift && grid.Col() == lastCol && grid.Row() == lastRow) {
    // Tab from the last cell of the last row wraps to the first user cell, (0, 4).
    col = 0;
    row = kFirstUserRow;
  } else if (key.shift && grid.Col() == 0 && grid.Row() == kFirstUserRow) {
    // Shift+Tab from (0, 4) wraps to the last cell of the last row.
    col = lastCol;
    row = lastRow;
  } else {
    return false;
  }
  // The key counts as consumed even when the move is refused.
  if (StringGridAliasSelectCell(col, row)) grid.SetCurrent(col, row);
  return true;
}

bool AliasPage::StringGridAliasKeyPress(char typed) {
  (void)typed;
  // True only on rows 1 to 3, so the built-in aliases cannot be typed over.
  return BuiltInRow(GridView().Row());
}

void AliasPage::DuplicateCheck() {
  Grid& grid = GridView();
  GridRows rows(frame_, grid, entry_, kFirstUserRow);
  const int row = grid.Row();
  // From the header on: the built-in names and "Alias:" are taken too.
  const int other = rows.CleanNameAndFindDuplicate(0);
  if (other < 0) return;
  // A rename: the checked row is the remembered one, and it already had a stored name.
  const bool hadName = entry_.row == row && !entry_.rowKey.empty();
  if (!hadName) {
    frame_.Message("Duplicate Alias entered.\rAdd ignored.", MsgKind::Error, mbOK,
                   "Duplicate Alias");
    grid.SetCell(0, row, "");
    grid.SetCell(1, row, "");
    // The cleared row is recorded when the clash is with the header or a built-in name, otherwise
    // the row that already holds the name.
    entry_.pendingRow = other < kFirstUserRow ? row : other;
    // Example: with 8 rows, a refusal on row 6 drops row 7, so the cleared row 6 becomes the blank
    // row at the end.
    if (row == grid.RowCount() - 2) grid.SetRowCount(grid.RowCount() - 1);
    return;
  }
  frame_.Message("Alias already entered.\rChange ignored.", MsgKind::Error, mbOK,
                 "Duplicate Alias");
  // The rename is undone by restoring the name remembered before the edit.
  grid.SetCell(0, row, entry_.rowKey);
}

void AliasPage::CellCommit(int col, int row) {
  Grid& grid = GridView();
  GridRows rows(frame_, grid, entry_, kFirstUserRow);
  // The first call only starts tracking; there is nothing yet to compare.
  if (entry_.row < 0) {
    rows.Remember(col, row);
    return;
  }
  // Only names are trimmed: a value may begin or end with a blank on purpose.
  if (entry_.col == 0) rows.TrimRemembered();
  const int left = entry_.row;
  // A removal may have put the remembered row past the end; leftExists guards every read of it.
  const bool leftExists = left < grid.RowCount();
  // Staying on the same cell with its text unchanged commits nothing.
  if (col == entry_.col && row == left && leftExists && grid.Cell(col, row) == entry_.cellText)
    return;

  int rememberRow = row;
  bool deleted = false;
  // A stored alias whose name was blanked is a delete request, confirmed with the user.
  if (!entry_.rowKey.empty() && leftExists && TrimLeft(grid.Cell(0, left)).empty()) {
    deleted = rows.ConfirmAndRemove(entry_.rowKey, true, left);
    if (!deleted) {
      grid.SetCell(0, left, entry_.rowKey);
    } else if (row > left) {
      rememberRow = row - 1;
      entry_.pendingRow = rememberRow;
    }
  }
  if (deleted || (leftExists && grid.Cell(entry_.col, left) != entry_.cellText))
    entry_.changed = ChangeMark::Changed;
  // Tracking moves to the target, clamped to the last row in case the grid shrank.
  rows.Remember(col, std::min(rememberRow, grid.RowCount() - 1));
}

}  // namespace ostrel
