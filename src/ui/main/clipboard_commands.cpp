#include "ui/main/clipboard_commands.h"

#include <algorithm>

#include "view/list_selection.h"

namespace ostrel {

namespace {

std::string CurrentCell(const Grid& grid) {
  if (grid.Row() < 0 || grid.Row() >= grid.RowCount() || grid.Col() < 0 ||
      grid.Col() >= grid.ColCount())
    return "";
  return grid.Cell(grid.Col(), grid.Row());
}

void MarkChanged(const FocusedTarget& t) {
  if (t.marker) *t.marker = 1;
}

}  // namespace

void CopyCommand(const FocusedTarget& t, Clipboard& clipboard) {
  switch (t.kind) {
    case FocusKind::Memo:
    case FocusKind::EditField:
      if (t.editor) t.editor->CopyToClipboard();
      return;
    case FocusKind::ListBox: {
      clipboard.Clear();
      if (!t.list) return;
      std::string lines;
      for (const std::string& item : SelectedItems(*t.list)) lines += item + kClipboardLineEnd;
      if (!lines.empty()) clipboard.SetText(lines);
      return;
    }
    case FocusKind::ComboBox:
      if (t.box.box) clipboard.SetText(SelectedText(*t.box.box));
      return;
    case FocusKind::Grid:
      if (!t.grid) return;
      clipboard.SetText(CurrentCell(*t.grid));
      MarkChanged(t);
      return;
    case FocusKind::Other:
      return;
  }
}

void CutCommand(const FocusedTarget& t, Clipboard& clipboard,
                const std::function<void()>& deleteCommand, MenuItem& undo) {
  switch (t.kind) {
    case FocusKind::Memo:
      if (t.ownKey) t.ownKey(EditKey::Cut);
      if (t.editor) t.editor->CutToClipboard();
      return;
    case FocusKind::EditField:
      if (!t.editor) return;
      t.editor->CutToClipboard();
      undo.SetEnabled(true);
      return;
    case FocusKind::ListBox:
    case FocusKind::ComboBox:
      CopyCommand(t, clipboard);
      if (deleteCommand) deleteCommand();
      return;
    case FocusKind::Grid:
      if (!t.grid) return;
      clipboard.SetText(CurrentCell(*t.grid));
      t.grid->DeleteSelection();
      MarkChanged(t);
      return;
    case FocusKind::Other:
      return;
  }
}

void PasteCommand(const FocusedTarget& t, Clipboard& clipboard) {
  switch (t.kind) {
    case FocusKind::Memo:
      if (t.ownKey) t.ownKey(EditKey::Paste);
      if (t.editor) t.editor->PasteFromClipboard();
      return;
    case FocusKind::EditField:
      if (t.editor) t.editor->PasteFromClipboard();
      return;
    case FocusKind::Grid: {
      Grid* g = t.grid;
      if (!g || g->Row() < 0 || g->Row() >= g->RowCount() || g->Col() < 0) return;
      g->SetCell(g->Col(), g->Row(), clipboard.Text());
      MarkChanged(t);
      if (t.changed) t.changed();
      return;
    }
    case FocusKind::ComboBox: {
      ComboBox* box = t.box.box;
      if (!box || box->PickOnly()) return;
      // A box holds one line: copied job names paste as the first of them.
      std::string clip = clipboard.Text();
      clip = clip.substr(0, clip.find_first_of("\r\n"));
      std::string text = box->Text();
      const auto start = std::min<std::size_t>(std::max(0, box->SelStart()), text.size());
      const auto length = std::min<std::size_t>(std::max(0, box->SelLength()), text.size() - start);
      text.replace(start, length, clip);
      const int at = box->IndexOf(text);
      if (at >= 0 && box->Item(at) == text) {
        box->SetItemIndex(at);
      } else {
        box->SetItemIndex(-1);
        box->SetText(text);
      }
      box->SetSelection(static_cast<int>(start + clip.size()), 0);
      if (t.changed) t.changed();
      return;
    }
    case FocusKind::ListBox:
    case FocusKind::Other:
      return;
  }
}

void SelectAllCommand(const FocusedTarget& t) {
  switch (t.kind) {
    case FocusKind::Memo:
    case FocusKind::EditField:
      if (t.editor) t.editor->SelectAll();
      return;
    case FocusKind::ComboBox:
      if (t.box.box) t.box.box->SetSelection(0, static_cast<int>(t.box.box->Text().size()));
      return;
    case FocusKind::ListBox:
      if (!t.list) return;
      for (int i = 0; i < t.list->Count(); ++i) t.list->SetSelected(i, true);
      if (t.changed) t.changed();
      return;
    case FocusKind::Grid:
    case FocusKind::Other:
      return;
  }
}

}  // namespace ostrel
