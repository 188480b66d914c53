#include "view/list_selection.h"

namespace ostrel {

std::vector<int> SelectedIndexes(const ListBox& list) {
  std::vector<int> indexes;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Selected(i)) indexes.push_back(i);
  return indexes;
}

std::vector<std::string> SelectedItems(const ListBox& list) {
  std::vector<std::string> items;
  for (int i : SelectedIndexes(list)) items.push_back(list.Item(i));
  return items;
}

int FirstSelected(const ListBox& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Selected(i)) return i;
  return -1;
}

}  // namespace ostrel
