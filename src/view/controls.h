// Controls as the rules see them. The Qt layer implements these over real
// widgets; tests implement them in memory. Texts are byte strings (UTF-8).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ostrel {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Position inside the parent, in pixels.
  virtual Rect Bounds() const = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
};

class Label : public Control {
 public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
};

class CheckBox : public Control {
 public:
  virtual std::string Caption() const = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

class Button : public Control {
 public:
  virtual std::string Caption() const = 0;
};

class GroupBox : public Control {};

// A choice of buttons; index 0 is the first button, -1 none.
class RadioGroup : public Control {
 public:
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

// A combo box with an edit field. Sorted lists keep their items in order
// (ignoring case) and AddItem returns where the item went.
class ComboBox : public Control {
 public:
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;
  virtual int AddItem(const std::string& text) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void Clear() = 0;
  // The list's own lookup: the first item equal to text ignoring case, or -1.
  virtual int IndexOf(const std::string& text) const = 0;
  virtual int ItemIndex() const = 0;
  // Selects an item and shows its text; -1 selects none and keeps the text.
  virtual void SetItemIndex(int index) = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Pick-only: the user can choose an item but not type.
  virtual bool PickOnly() const = 0;
  virtual void SetPickOnly(bool pickOnly) = 0;
  // The edit field's selection, as byte offsets into Text(); a length of 0
  // means nothing is selected and the start is the caret. Setting it never
  // counts as the user's typing.
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelection(int start, int length) = 0;
  // The edit field's own undo of the user's last typing.
  virtual void Undo() = 0;
};

// What the mark before a list entry tells; for a job, how its last run
// went. None draws nothing and leaves the mark's room empty.
enum class EntryMark { None, Ok, Failed, NeverRun };

// One entry of a list box, whether it is selected, and its mark with the
// text shown over the entry ("" for none).
struct ListEntry {
  ListEntry(std::string text, bool selected = false, EntryMark mark = EntryMark::None,
            std::string tip = {})
      : text(std::move(text)), selected(selected), mark(mark), tip(std::move(tip)) {}
  std::string text;
  bool selected = false;
  EntryMark mark = EntryMark::None;
  std::string tip;
};

// A sorted list box in which several entries can be selected.
class ListBox : public Control {
 public:
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;
  virtual int AddItem(const std::string& text) = 0;
  virtual void InsertItem(int index, const std::string& text) = 0;
  // Replaces every entry with entries, each placed as AddItem would place it
  // (equal texts keep the order given). A window redraws the list once for
  // the whole change, however long the list.
  virtual void Assign(const std::vector<ListEntry>& entries) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void Clear() = 0;
  virtual bool Selected(int index) const = 0;
  virtual void SetSelected(int index, bool selected) = 0;
  // Changes one entry's mark and tip; the text and selection stay.
  virtual void SetMark(int index, EntryMark mark, const std::string& tip) = 0;
  virtual EntryMark Mark(int index) const = 0;
};

// Text that the user edits in place: a multi-line memo or a one-line edit
// field. Cut, copy, paste, undo and select all are the widget's own, reached
// through the clipboard that the widget shares with the Clipboard interface.
class TextEditor : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string SelectedText() const = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void Undo() = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual void SelectAll() = 0;
  // Removes the selected text, or the character after the caret.
  virtual void DeleteSelection() = 0;
};

class Memo : public TextEditor {};
class EditField : public TextEditor {};

// A grid of text cells; row and column 0 are the first.
class Grid : public Control {
 public:
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual int ColCount() const = 0;
  virtual std::string Cell(int col, int row) const = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
  virtual int Row() const = 0;
  virtual int Col() const = 0;
  virtual void SetCurrent(int col, int row) = 0;
  // Opens the current cell's editor with its text selected.
  virtual void EditCurrent() = 0;
  // Deletes the selection inside the cell editor, or clears the cell.
  virtual void DeleteSelection() = 0;
};

// Tabbed pages, of which one shows at a time; index 0 is the first page.
class PageControl : public Control {
 public:
  virtual int PageCount() const = 0;
  virtual int ActivePage() const = 0;
  virtual void SetActivePage(int index) = 0;
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

// A top-level window as the placement rules see it.
class FormView {
 public:
  virtual ~FormView() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Frame position and size on the screen.
  virtual Rect Bounds() const = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
  // The size the window was designed with.
  virtual Rect DesignedBounds() const = 0;
  virtual bool Resizable() const = 0;
  virtual bool HasMaximizeButton() const = 0;
  virtual bool Maximized() const = 0;
  virtual void SetMaximized(bool maximized) = 0;
  // Leaves the position to the window system.
  virtual void SetDefaultPosition() = 0;
  virtual void Close() = 0;
};

// The system clipboard, plain text only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void Clear() = 0;
  virtual bool HasText() const = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// The help window: the contents, the index, or the topic of a help context.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void ShowContents() = 0;
  virtual void ShowIndex() = 0;
  virtual void ShowTopic(int helpContext) = 0;
};

// The primary screen's available size.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

}  // namespace ostrel
