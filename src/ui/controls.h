// Controls as the rules see them. The Qt layer implements these over real
// widgets; tests implement them in memory. Texts are byte strings (UTF-8).
#pragma once

#include <string>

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
};

// A sorted list box in which several entries can be selected.
class ListBox : public Control {
 public:
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;
  virtual int AddItem(const std::string& text) = 0;
  virtual void InsertItem(int index, const std::string& text) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void Clear() = 0;
  virtual bool Selected(int index) const = 0;
  virtual void SetSelected(int index, bool selected) = 0;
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

// The primary screen's available size.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

}  // namespace ostrel
