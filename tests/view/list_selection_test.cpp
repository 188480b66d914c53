#include "view/list_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_controls.h"

namespace ostrel {
namespace {

// A sorted list inserts where the text belongs, so the selection is set by
// position after the items are in, as a person would click them.
TEST(ListSelection, ReportsTheSelectedEntriesInListOrder) {
  struct Case {
    const char* name;
    std::vector<int> selected;  // positions to select, in any order
    std::vector<int> indexes;
    std::vector<std::string> items;
    int first;
  } cases[] = {
      {"none", {}, {}, {}, -1},
      {"first only", {0}, {0}, {"alpha"}, 0},
      {"last only", {2}, {2}, {"gamma"}, 2},
      {"several, clicked out of order", {2, 0}, {0, 2}, {"alpha", "gamma"}, 0},
      {"all", {1, 0, 2}, {0, 1, 2}, {"alpha", "beta", "gamma"}, 0},
  };
  for (const auto& c : cases) {
    test::MemListBox list;
    for (const char* item : {"gamma", "alpha", "beta"}) list.AddItem(item);
    for (int i : c.selected) list.SetSelected(i, true);
    EXPECT_EQ(c.indexes, SelectedIndexes(list)) << c.name;
    EXPECT_EQ(c.items, SelectedItems(list)) << c.name;
    EXPECT_EQ(c.first, FirstSelected(list)) << c.name;
  }
}

TEST(ListSelection, EmptyListHasNoSelection) {
  test::MemListBox list;
  EXPECT_TRUE(SelectedIndexes(list).empty());
  EXPECT_TRUE(SelectedItems(list).empty());
  EXPECT_EQ(-1, FirstSelected(list));
}

}  // namespace
}  // namespace ostrel
