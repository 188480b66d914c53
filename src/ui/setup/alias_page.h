// The "Alias" page: the three built-in aliases as fixed rows and the user's
// aliases below them, sorted. Edits stay in the grid until OK rewrites the
// whole [Alias] section.
#pragma once

#include <string>

#include "ui/setup/grid_entry.h"
#include "ui/setup/key_stroke.h"
#include "view/controls.h"

namespace ostrel {

class SetupPageServices;

class AliasPage {
 public:
  explicit AliasPage(SetupPageServices& frame) : frame_(frame) {}

  void Load();
  // On OK; writes only when a cell was changed.
  void Save();

  void StringGridAliasSetEditText(int col, int row, const std::string& text);
  bool StringGridAliasSelectCell(int col, int row);
  void StringGridAliasEnter();
  void StringGridAliasExit(const std::string& nextFocus);
  // A key pressed in the grid; true when the rules consumed it (the wrapping
  // Tab and Shift+Tab, any character typed on a built-in row).
  bool StringGridAliasKeyDown(const KeyStroke& key);
  bool StringGridAliasKeyPress(char typed);

  TGridEntryVal& Entry() { return entry_; }

 private:
  Grid& GridView();
  void DuplicateCheck();
  // The commit of the remembered cell, which the user leaves for (col, row).
  void CellCommit(int col, int row);

  SetupPageServices& frame_;
  TGridEntryVal entry_;
};

}  // namespace ostrel
