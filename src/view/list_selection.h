// The selected entries of a multi-select list box, in list order. Every
// rule that acts on "the selected jobs" asks here instead of walking the
// list itself.
#pragma once

#include <string>
#include <vector>

#include "view/controls.h"

namespace ostrel {

// The indexes of the selected entries; empty when none is selected.
std::vector<int> SelectedIndexes(const ListBox& list);

// The texts of the selected entries.
std::vector<std::string> SelectedItems(const ListBox& list);

// The index of the first selected entry, or -1 when none is selected.
int FirstSelected(const ListBox& list);

}  // namespace ostrel
