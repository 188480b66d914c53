// Controls held in memory: what the rules see of a window when none is drawn.
// An unattended run without a display works through them (nobody would see
// the window, and building real widgets costs more than the run), and the
// tests drive the rules through them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/strbox.h"
#include "view/controls.h"

namespace ostrel {

template <class Base>
class MemControl : public Base {
 public:
  bool enabled = true;
  bool visible = true;
  Rect bounds;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  Rect Bounds() const override { return bounds; }
  void SetBounds(const Rect& b) override { bounds = b; }
};

class MemLabel : public MemControl<Label> {
 public:
  std::string caption;
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }
};

class MemButton : public MemControl<Button> {
 public:
  std::string caption;
  std::string Caption() const override { return caption; }
};

class MemGroupBox : public MemControl<GroupBox> {};

class MemCheckBox : public MemControl<CheckBox> {
 public:
  std::string caption;
  bool checked = false;
  std::string Caption() const override { return caption; }
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
};

class MemPageControl : public MemControl<PageControl> {
 public:
  int pages = 1;
  int active = 0;
  int PageCount() const override { return pages; }
  int ActivePage() const override { return active; }
  void SetActivePage(int index) override { active = index; }
};

class MemRadioGroup : public MemControl<RadioGroup> {
 public:
  int index = -1;
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i; }
};

// Sorted like the real boxes: ignoring letter case.
inline int SortedInsert(std::vector<std::string>& items, const std::string& text) {
  auto it = std::upper_bound(
      items.begin(), items.end(), text,
      [](const std::string& a, const std::string& b) { return CompareListOrder(a, b) < 0; });
  auto pos = it - items.begin();
  items.insert(it, text);
  return static_cast<int>(pos);
}

class MemComboBox : public MemControl<ComboBox> {
 public:
  std::vector<std::string> items;
  int index = -1;
  std::string text;
  bool pickOnly = false;
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Item(int i) const override { return items.at(i); }
  int AddItem(const std::string& t) override { return SortedInsert(items, t); }
  void DeleteItem(int i) override {
    items.erase(items.begin() + i);
    if (index >= Count()) index = -1;
  }
  void Clear() override {
    items.clear();
    index = -1;
  }
  int IndexOf(const std::string& t) const override {
    for (int i = 0; i < Count(); ++i)
      if (SameText(items[i], t)) return i;
    return -1;
  }
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override {
    index = i;
    if (i >= 0) text = items.at(i);
  }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool PickOnly() const override { return pickOnly; }
  void SetPickOnly(bool p) override { pickOnly = p; }
  // The edit field's selection in bytes; SetText leaves the caret at the end.
  int selStart = 0, selLength = 0;
  int undos = 0;
  int SelStart() const override { return std::min<int>(selStart, static_cast<int>(text.size())); }
  int SelLength() const override {
    return std::max(0, std::min<int>(selLength, static_cast<int>(text.size()) - SelStart()));
  }
  void SetSelection(int start, int length) override {
    selStart = start;
    selLength = length;
  }
  void Undo() override { ++undos; }
  std::string SelectedText() const { return text.substr(SelStart(), SelLength()); }
};

// The system clipboard in memory.
class MemClipboard : public Clipboard {
 public:
  std::string text;
  void Clear() override { text.clear(); }
  bool HasText() const override { return !text.empty(); }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
};

// A memo or edit field whose own cut, copy and paste use a MemClipboard.
template <class Base>
class MemTextEditor : public MemControl<Base> {
 public:
  std::string text;
  int selStart = 0, selLength = 0;
  bool modified = false;
  int undos = 0;
  MemClipboard* clipboard = nullptr;

  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    selStart = static_cast<int>(t.size());
    selLength = 0;
  }
  std::string SelectedText() const override { return text.substr(selStart, selLength); }
  bool Modified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void Undo() override { ++undos; }
  void CutToClipboard() override {
    CopyToClipboard();
    Replace("");
  }
  void CopyToClipboard() override {
    if (clipboard && selLength > 0) clipboard->SetText(SelectedText());
  }
  void PasteFromClipboard() override {
    if (clipboard) Replace(clipboard->Text());
  }
  void SelectAll() override {
    selStart = 0;
    selLength = static_cast<int>(text.size());
  }
  void DeleteSelection() override {
    if (selLength == 0 && selStart < static_cast<int>(text.size())) selLength = 1;
    Replace("");
  }
  // What a person typing does: replaces the selection, marks the text modified.
  void Type(const std::string& typed) { Replace(typed); }

 private:
  void Replace(const std::string& with) {
    text.replace(selStart, selLength, with);
    selStart += static_cast<int>(with.size());
    selLength = 0;
    modified = true;
  }
};

using MemMemo = MemTextEditor<Memo>;
using MemEditField = MemTextEditor<EditField>;

// cells[row][col].
class MemGrid : public MemControl<Grid> {
 public:
  std::vector<std::vector<std::string>> cells;
  int cols = 2;
  int row = 0, col = 0;
  bool editing = false;
  int RowCount() const override { return static_cast<int>(cells.size()); }
  void SetRowCount(int rows) override { cells.resize(rows, std::vector<std::string>(cols)); }
  int ColCount() const override { return cols; }
  std::string Cell(int c, int r) const override { return cells.at(r).at(c); }
  void SetCell(int c, int r, const std::string& t) override { cells.at(r).at(c) = t; }
  int Row() const override { return row; }
  int Col() const override { return col; }
  void SetCurrent(int c, int r) override {
    col = c;
    row = r;
  }
  void EditCurrent() override { editing = true; }
  void DeleteSelection() override { cells.at(row).at(col).clear(); }
};

// Records what the help window was asked to show: "contents", "index" or
// "topic {n}".
class MemHelpViewer : public HelpViewer {
 public:
  std::vector<std::string> shown;
  void ShowContents() override { shown.push_back("contents"); }
  void ShowIndex() override { shown.push_back("index"); }
  void ShowTopic(int context) override { shown.push_back("topic " + std::to_string(context)); }
};

class MemListBox : public MemControl<ListBox> {
 public:
  std::vector<std::string> items;
  std::vector<bool> selected;
  std::vector<EntryMark> marks;
  std::vector<std::string> tips;
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Item(int i) const override { return items.at(i); }
  int AddItem(const std::string& t) override {
    int pos = SortedInsert(items, t);
    Open(pos);
    return pos;
  }
  void InsertItem(int i, const std::string& t) override {
    items.insert(items.begin() + i, t);
    Open(i);
  }
  void DeleteItem(int i) override {
    items.erase(items.begin() + i);
    selected.erase(selected.begin() + i);
    marks.erase(marks.begin() + i);
    tips.erase(tips.begin() + i);
  }
  void Clear() override {
    items.clear();
    selected.clear();
    marks.clear();
    tips.clear();
  }
  void Assign(const std::vector<ListEntry>& entries) override {
    Clear();
    for (const ListEntry& e : entries) {
      const int at = AddItem(e.text);
      selected[at] = e.selected;
      marks[at] = e.mark;
      tips[at] = e.tip;
    }
  }
  bool Selected(int i) const override { return selected.at(i); }
  void SetSelected(int i, bool s) override { selected.at(i) = s; }
  void SetMark(int i, EntryMark m, const std::string& tip) override {
    marks.at(i) = m;
    tips.at(i) = tip;
  }
  EntryMark Mark(int i) const override { return marks.at(i); }

 private:
  // The room of a new entry at i in the lists beside items.
  void Open(int i) {
    selected.insert(selected.begin() + i, false);
    marks.insert(marks.begin() + i, EntryMark::None);
    tips.insert(tips.begin() + i, std::string());
  }
};

class MemMenuItem : public MenuItem {
 public:
  bool enabled = true, visible = true, checked = false;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
};

class MemForm : public FormView {
 public:
  std::string caption;
  Rect bounds{0, 0, 400, 330};
  Rect designed{0, 0, 400, 330};
  bool resizable = false;
  bool hasMaximize = false;
  bool maximized = false;
  bool defaultPosition = false;
  bool closed = false;
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }
  Rect Bounds() const override { return bounds; }
  void SetBounds(const Rect& b) override {
    bounds = b;
    defaultPosition = false;
  }
  Rect DesignedBounds() const override { return designed; }
  bool Resizable() const override { return resizable; }
  bool HasMaximizeButton() const override { return hasMaximize; }
  bool Maximized() const override { return maximized; }
  void SetMaximized(bool m) override { maximized = m; }
  void SetDefaultPosition() override { defaultPosition = true; }
  // Called when the window is closed (Exit, or the end of an unattended run).
  std::function<void()> onClose;
  void Close() override {
    closed = true;
    if (onClose) onClose();
  }
};

class MemScreen : public Screen {
 public:
  int width = 1024, height = 768;
  MemScreen() = default;
  MemScreen(int w, int h) : width(w), height(h) {}
  int Width() const override { return width; }
  int Height() const override { return height; }
};

}  // namespace ostrel
