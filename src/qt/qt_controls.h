// The controls the rules work through, over real Qt widgets. Each adapter
// wraps a widget it does not own (Qt's parent owns it) and must not outlive it.
//
// The mutators are the program's own changes: they emit none of the widget's
// change signals, so a window wired to the user's edits (textEdited,
// activated, clicked) hears only the user, as the rules expect.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "qt/list_entry_model.h"
#include "qt/radio_group_widget.h"
#include "view/controls.h"

namespace ostrel {

// Enabled and Visible are the control's own flags, not inherited from its
// parent, so a hidden window does not make its controls report invisible.
template <class Interface, class Widget>
class QtControl : public Interface {
 public:
  explicit QtControl(Widget* widget) : w_(widget) {}
  Widget* widget() const { return w_; }

  bool Enabled() const override { return !w_->testAttribute(Qt::WA_ForceDisabled); }
  void SetEnabled(bool enabled) override { w_->setEnabled(enabled); }
  bool Visible() const override { return !w_->isHidden(); }
  void SetVisible(bool visible) override { w_->setVisible(visible); }
  Rect Bounds() const override {
    const QRect g = w_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
  void SetBounds(const Rect& b) override { w_->setGeometry(b.left, b.top, b.width, b.height); }

 protected:
  Widget* w_;
};

class QtLabel : public QtControl<Label, QLabel> {
 public:
  using QtControl::QtControl;
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
};

class QtButton : public QtControl<Button, QPushButton> {
 public:
  using QtControl::QtControl;
  std::string Caption() const override;
};

class QtGroupBox : public QtControl<GroupBox, QGroupBox> {
 public:
  using QtControl::QtControl;
};

class QtRadioGroup : public QtControl<RadioGroup, RadioGroupWidget> {
 public:
  using QtControl::QtControl;
  int ItemIndex() const override { return w_->ItemIndex(); }
  void SetItemIndex(int index) override;
};

// A combo box whose list is kept in ASCII-case-insensitive order. The list
// never grows by itself: pressing Enter inserts nothing and there is no
// inline completion, since adding an entry is the commit rules' decision.
class QtComboBox : public QtControl<ComboBox, QComboBox> {
 public:
  explicit QtComboBox(QComboBox* box);
  int Count() const override { return w_->count(); }
  std::string Item(int index) const override;
  int AddItem(const std::string& text) override;
  void DeleteItem(int index) override;
  void Clear() override;
  int IndexOf(const std::string& text) const override;
  int ItemIndex() const override { return w_->currentIndex(); }
  void SetItemIndex(int index) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool PickOnly() const override { return !w_->isEditable(); }
  void SetPickOnly(bool pickOnly) override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;
  void Undo() override;

 private:
  void ConfigureEditor();
};

// A sorted list with extended (Ctrl/Shift) selection and bold entries, over
// a model of its own that it sets on the view: a refill is one model reset.
class QtListBox : public QtControl<ListBox, QListView> {
 public:
  explicit QtListBox(QListView* list);
  int Count() const override { return model_->rowCount(); }
  std::string Item(int index) const override;
  int AddItem(const std::string& text) override;
  void InsertItem(int index, const std::string& text) override;
  void Assign(const std::vector<ListEntry>& entries) override;
  void DeleteItem(int index) override;
  void Clear() override;
  bool Selected(int index) const override;
  void SetSelected(int index, bool selected) override;
  void SetMark(int index, EntryMark mark, const std::string& tip) override;
  EntryMark Mark(int index) const override;

  const ListEntryModel& Model() const { return *model_; }
  // True while one of the mutators above changes the list: selection
  // changes then are the program's, not the user's.
  bool ProgramChanging() const { return changing_ > 0; }

 private:
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  ListEntryModel* model_;
  int changing_ = 0;
};

class QtMenuItem : public MenuItem {
 public:
  explicit QtMenuItem(QAction* action) : a_(action) {}
  QAction* action() const { return a_; }
  bool Enabled() const override { return a_->isEnabled(); }
  void SetEnabled(bool enabled) override { a_->setEnabled(enabled); }
  bool Visible() const override { return a_->isVisible(); }
  void SetVisible(bool visible) override { a_->setVisible(visible); }
  bool Checked() const override { return a_->isChecked(); }
  void SetChecked(bool checked) override;

 private:
  QAction* a_;
};

// A top-level window. Bounds are the frame's (title bar and border
// included), as placement strings record them. A window of fixed size keeps
// its size whatever SetBounds asks for.
class QtFormView : public FormView {
 public:
  // designedClientSize: the size of the window's inside as laid out.
  QtFormView(QWidget* window, QSize designedClientSize);
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  Rect Bounds() const override;
  void SetBounds(const Rect& bounds) override;
  Rect DesignedBounds() const override;
  bool Resizable() const override;
  bool HasMaximizeButton() const override;
  bool Maximized() const override { return w_->isMaximized(); }
  void SetMaximized(bool maximized) override;
  void SetDefaultPosition() override;
  void Close() override { w_->close(); }

 private:
  QSize FrameExtra() const;
  QWidget* w_;
  QSize designed_;
  std::optional<QSize> placedWith_;  // the frame assumed by the last SetBounds that sized
};

// The primary screen's available geometry (the desktop less panels).
class QtScreen : public Screen {
 public:
  int Width() const override;
  int Height() const override;
};

}  // namespace ostrel
