/*
 * Carries out Cut, Copy, Paste and Select All on the focused control by giving ActOnFocused one
 * handler for each control kind. Memos and edit fields use the editor's own clipboard calls, while
 * lists, grids and combo boxes go through Clipboard. Cut reuses CopyCommand together with the
 * caller's delete command for lists and combo boxes. Grid edits set the target's change mark, and
 * the handlers that alter content call the target's changed callback when one is given.
 */
#include "ui/main/clipboard_commands.h"

#include <algorithm>

#include "view/list_selection.h"

namespace ostrel {

namespace {

// Gives "" when the current row or column is outside the grid, for example row -1 when there is no
// current cell.
std::string CurrentCell(const Grid& grid) {
  if (grid.Row() < 0 || grid.Row() >= grid.RowCount() || grid.Col() < 0 ||
      grid.Col() >= grid.ColCount())
    return "";
  return grid.Cell(grid.Col(), grid.Row());
}

void MarkChanged(const FocusedTarget& t) {
  // A null marker is allowed; then nothing is marked.
  if (t.marker) *t.marker = ChangeMark::Changed;
}

}  // namespace

void CopyCommand(const FocusedTarget& t, Clipboard& clipboard) {
  const auto ownCopy = [](TextEditor& editor) { editor.CopyToClipboard(); };
  ActOnFocused(t, {.memo = ownCopy,
                   .editField = ownCopy,
                   .list =
                       [&](ListBox& list) {
                         // Cleared first, so copying with nothing selected leaves the clipboard
                         // empty instead of holding older text.
                         clipboard.Clear();
                         std::string lines;
                         for (const std::string& item : SelectedItems(list))
                           lines += item + kClipboardLineEnd;
                         if (!lines.empty()) clipboard.SetText(lines);
                       },
                   .grid =
                       [&](Grid& grid) {
                         clipboard.SetText(CurrentCell(grid));
                         MarkChanged(t);
                       },
                   .comboBox = [&](ComboBox& box) { clipboard.SetText(SelectedText(box)); }});
}

void CutCommand(const FocusedTarget& t, Clipboard& clipboard,
                const std::function<void()>& deleteCommand, MenuItem& undo) {
  // A list's or a box's cut is a copy and then the Delete command's own work.
  const auto copyThenDelete = [&] {
    CopyCommand(t, clipboard);
    if (deleteCommand) deleteCommand();
  };
  ActOnFocused(t, {.memo =
                       [&](TextEditor& editor) {
                         // The memo's ownKey hook hears of the cut before the editor performs it.
                         if (t.ownKey) t.ownKey(EditKey::Cut);
                         editor.CutToClipboard();
                       },
                   .editField =
                       [&](TextEditor& editor) {
                         editor.CutToClipboard();
                         // Of the handlers here, only the edit field's cut enables the Undo item.
                         undo.SetEnabled(true);
                       },
                   .list = [&](ListBox&) { copyThenDelete(); },
                   .grid =
                       [&](Grid& grid) {
                         clipboard.SetText(CurrentCell(grid));
                         // The cell text is already on the clipboard before DeleteSelection clears
                         // it.
                         grid.DeleteSelection();
                         MarkChanged(t);
                       },
                   .comboBox = [&](ComboBox&) { copyThenDelete(); }});
}

void PasteCommand(const FocusedTarget& t, Clipboard& clipboard) {
  ActOnFocused(t, {.memo =
                       [&](TextEditor& editor) {
                         if (t.ownKey) t.ownKey(EditKey::Paste);
                         editor.PasteFromClipboard();
                       },
                   .editField = [](TextEditor& editor) { editor.PasteFromClipboard(); },
                   .list = {},
                   .grid =
                       [&](Grid& g) {
                         // Nothing is pasted without a current row or with a negative column.
                         if (g.Row() < 0 || g.Row() >= g.RowCount() || g.Col() < 0) return;
                         g.SetCell(g.Col(), g.Row(), clipboard.Text());
                         MarkChanged(t);
                         if (t.changed) t.changed();
                       },
                   .comboBox =
                       [&](ComboBox& box) {
                         // A pick-only box cannot hold typed text, so paste does nothing.
                         if (box.PickOnly()) return;
                         // A box holds one line: copied job names paste as the first of them.
                         std::string clip = clipboard.Text();
                         // If there is no line end, find_first_of gives npos and the whole text is
                         // kept; for example "Report\r\nLogs\r\n" becomes "Report".
                         clip = clip.substr(0, clip.find_first_of("\r\n"));
                         std::string text = box.Text();
                         // Start and length are clamped to the text, so negative or oversized
                         // values still give a valid replace: with text "abc", start 5 and length
                         // 2 become start 3 and length 0, which appends.
                         const auto start =
                             std::min<std::size_t>(std::max(0, box.SelStart()), text.size());
                         const auto length = std::min<std::size_t>(std::max(0, box.SelLength()),
                                                                   text.size() - start);
                         text.replace(start, length, clip);
                         // IndexOf ignores case, so the exact comparison selects an item only when
                         // its case matches too; otherwise the text is set with no item selected,
                         // which keeps the pasted case.
                         const int at = box.IndexOf(text);
                         if (at >= 0 && box.Item(at) == text) {
                           box.SetItemIndex(at);
                         } else {
                           box.SetItemIndex(-1);
                           box.SetText(text);
                         }
                         // Puts the caret right after the pasted text: with start 1 and a
                         // 6-character clip, the caret ends at 7.
                         box.SetSelection(static_cast<int>(start + clip.size()), 0);
                         if (t.changed) t.changed();
                       }});
}

void SelectAllCommand(const FocusedTarget& t) {
  const auto ownSelectAll = [](TextEditor& editor) { editor.SelectAll(); };
  ActOnFocused(
      t, {.memo = ownSelectAll,
          .editField = ownSelectAll,
          .list =
              [&](ListBox& list) {
                // After every entry is selected, the change is reported through changed.
                for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, true);
                if (t.changed) t.changed();
              },
          .grid = {},
          .comboBox =
              [](ComboBox& box) { box.SetSelection(0, static_cast<int>(box.Text().size())); }});
}

}  // namespace ostrel
