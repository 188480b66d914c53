// The editing state of one Setup grid: the cell remembered when it was
// entered, the row to jump back to, the name waiting for a combine, and the
// grid's changed marker. Reset each time the dialog loads.
#pragma once

#include <string>

#include "store/change_mark.h"

namespace ostrel {

struct TGridEntryVal {
  std::string cellText;  // the remembered cell's text when it was entered
  std::string rowKey;    // the name of its row then; empty for the blank row
  int col = -1;
  int row = -1;                                // -1: nothing is remembered
  int pendingRow = -1;                         // a row to go back to after a deletion or a refusal
  std::string combinePending;                  // FTP ID grid: the name to merge at the next commit
  ChangeMark changed = ChangeMark::Unchanged;  // Changed: a row was written or changed

  void Reset() { *this = TGridEntryVal{}; }
};

}  // namespace ostrel
