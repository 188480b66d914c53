#include "qt/qt_controls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <map>

#include "qt/long_names.h"
#include "qt/qt_text.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

// Where text goes in a sorted list: after every entry that is not greater,
// so equal entries keep the order they were added in. A binary search, since
// reading an entry back from a widget means converting its text.
template <class ItemAt>
int SortedPosition(int count, ItemAt itemAt, const std::string& text) {
  int low = 0, high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareListOrder(itemAt(mid), text) <= 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

}  // namespace

std::string QtLabel::Caption() const { return FromQ(w_->text()); }
void QtLabel::SetCaption(const std::string& caption) { w_->setText(ToQ(caption)); }

std::string QtButton::Caption() const { return FromQ(w_->text()); }

void QtRadioGroup::SetItemIndex(int index) {
  const QSignalBlocker quiet(w_);
  w_->SetItemIndex(index);
}

// --- combo box ---

QtComboBox::QtComboBox(QComboBox* box) : QtControl(box) {
  w_->setInsertPolicy(QComboBox::NoInsert);
  if (w_->isEditable()) ConfigureEditor();
  ShowLongNames(w_);
}

void QtComboBox::ConfigureEditor() {
  // Inline completion would change what the user typed before the commit
  // rules see it.
  w_->setCompleter(nullptr);
  // The window's own pop-up menu serves the edit field too.
  w_->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  ShowLongNames(w_);
}

std::string QtComboBox::Item(int index) const { return FromQ(w_->itemText(index)); }

int QtComboBox::AddItem(const std::string& text) {
  const QSignalBlocker quiet(w_);
  const QString shown = w_->currentText();
  const int selected = w_->currentIndex();
  const int at = SortedPosition(
      w_->count(), [this](int i) { return Item(i); }, text);
  w_->insertItem(at, ToQ(text));
  // Qt selects the first entry put into an empty list; adding must leave the
  // selection and the edit field as they were.
  if (selected < 0 && w_->currentIndex() >= 0) {
    w_->setCurrentIndex(-1);
    if (w_->isEditable()) w_->setEditText(shown);
  }
  return at;
}

void QtComboBox::DeleteItem(int index) {
  if (index < 0 || index >= w_->count()) return;
  const QSignalBlocker quiet(w_);
  const QString shown = w_->currentText();
  const bool wasSelected = index == w_->currentIndex();
  w_->removeItem(index);
  // Qt moves the selection to a neighbour; the rules choose what to show next.
  if (wasSelected) {
    w_->setCurrentIndex(-1);
    if (w_->isEditable()) w_->setEditText(shown);
  }
}

void QtComboBox::Clear() {
  const QSignalBlocker quiet(w_);
  w_->clear();
}

int QtComboBox::IndexOf(const std::string& text) const {
  for (int i = 0; i < w_->count(); ++i)
    if (CompareListOrder(Item(i), text) == 0) return i;
  return -1;
}

void QtComboBox::SetItemIndex(int index) {
  const QSignalBlocker quiet(w_);
  if (index >= 0 && index < w_->count()) {
    w_->setCurrentIndex(index);
    ShowNameStart(w_);
    return;
  }
  const QString shown = w_->currentText();
  w_->setCurrentIndex(-1);
  if (w_->isEditable()) w_->setEditText(shown);
}

std::string QtComboBox::Text() const { return FromQ(w_->currentText()); }

void QtComboBox::SetText(const std::string& text) {
  const QSignalBlocker quiet(w_);
  if (w_->isEditable()) {
    w_->setEditText(ToQ(text));
    ShowNameStart(w_);
    return;
  }
  // A pick-only list can show only its entries.
  const int i = IndexOf(text);
  if (i >= 0) w_->setCurrentIndex(i);
}

void QtComboBox::SetPickOnly(bool pickOnly) {
  if (pickOnly == PickOnly()) return;
  const QSignalBlocker quiet(w_);
  const std::string shown = Text();
  w_->setEditable(!pickOnly);
  if (pickOnly) {
    // Keep the entry the user sees when it is one of the list's.
    if (w_->currentIndex() < 0) {
      const int i = IndexOf(shown);
      if (i >= 0) w_->setCurrentIndex(i);
    }
  } else {
    ConfigureEditor();
  }
}

// The rules count the edit field's positions in bytes of the UTF-8 text;
// Qt counts UTF-16 units. A pick-only box has no edit field and no selection.
namespace {

int ByteOffset(const QString& text, int units) {
  return static_cast<int>(text.left(units).toLocal8Bit().size());
}

int UnitOffset(const QString& text, int bytes) {
  int units = 0;
  while (units < text.size() && ByteOffset(text, units + 1) <= bytes) ++units;
  return units;
}

}  // namespace

int QtComboBox::SelStart() const {
  const QLineEdit* edit = w_->lineEdit();
  if (!edit) return 0;
  const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  return ByteOffset(edit->text(), at);
}

int QtComboBox::SelLength() const {
  const QLineEdit* edit = w_->lineEdit();
  if (!edit || !edit->hasSelectedText()) return 0;
  const int start = edit->selectionStart();
  return ByteOffset(edit->text(), start + edit->selectedText().size()) -
         ByteOffset(edit->text(), start);
}

void QtComboBox::SetSelection(int start, int length) {
  QLineEdit* edit = w_->lineEdit();
  if (!edit) return;
  const QSignalBlocker quiet(w_);
  const QString text = edit->text();
  const int from = UnitOffset(text, start);
  const int to = UnitOffset(text, start + std::max(0, length));
  if (to > from)
    edit->setSelection(from, to - from);
  else
    edit->setCursorPosition(from);
}

void QtComboBox::Undo() {
  // The user's own undo: the box hears it as typing.
  if (QLineEdit* edit = w_->lineEdit()) edit->undo();
}

// --- list box ---

namespace {

// Marks a program change on a list box for as long as it lives.
class ProgramChange {
 public:
  explicit ProgramChange(int& depth) : depth_(depth) { ++depth_; }
  ~ProgramChange() { --depth_; }
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;

 private:
  int& depth_;
};

}  // namespace

QtListBox::QtListBox(QListView* list) : QtControl(list), model_(new ListEntryModel(list)) {
  QFont bold = w_->font();
  bold.setBold(true);
  model_->SetEntryFont(bold);
  w_->setModel(model_);
  w_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every entry is one line in the same bold font, so one entry's size is
  // every entry's: a refill then lays out one entry instead of measuring
  // each, which on a long list costs more than everything else it does.
  // Measuring only one entry cannot tell how wide the widest is, so the
  // list does not scroll sideways; a name too long for it ends in "...".
  w_->setUniformItemSizes(true);
  w_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ShowLongNames(w_);
}

std::string QtListBox::Item(int index) const {
  return Valid(index) ? FromQ(model_->At(index).text) : std::string();
}

int QtListBox::AddItem(const std::string& text) {
  const ProgramChange change(changing_);
  const int at = SortedPosition(
      Count(), [this](int i) { return Item(i); }, text);
  model_->Insert(at, {ToQ(text), EntryMark::None, {}});
  return at;
}

void QtListBox::InsertItem(int index, const std::string& text) {
  const ProgramChange change(changing_);
  model_->Insert(index, {ToQ(text), EntryMark::None, {}});
}

void QtListBox::Assign(const std::vector<ListEntry>& entries) {
  const ProgramChange change(changing_);
  std::vector<const ListEntry*> sorted;
  sorted.reserve(entries.size());
  for (const ListEntry& e : entries) sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(), [](const ListEntry* a, const ListEntry* b) {
    return CompareListOrder(a->text, b->text) < 0;
  });
  std::vector<ListEntryModel::Row> rows;
  rows.reserve(sorted.size());
  for (const ListEntry* e : sorted) rows.push_back({ToQ(e->text), e->mark, ToQ(e->tip)});
  model_->Reset(std::move(rows));
  // The selected entries as runs of neighbours, chosen in one step.
  QItemSelection chosen;
  for (std::size_t i = 0; i < sorted.size();) {
    if (!sorted[i]->selected) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < sorted.size() && sorted[end + 1]->selected) ++end;
    chosen.select(model_->index(static_cast<int>(i)), model_->index(static_cast<int>(end)));
    i = end + 1;
  }
  if (!chosen.isEmpty()) w_->selectionModel()->select(chosen, QItemSelectionModel::Select);
}

void QtListBox::DeleteItem(int index) {
  const ProgramChange change(changing_);
  if (Valid(index)) model_->Remove(index);
}

void QtListBox::Clear() {
  const ProgramChange change(changing_);
  model_->Reset({});
}

bool QtListBox::Selected(int index) const {
  return Valid(index) && w_->selectionModel()->isRowSelected(index, QModelIndex());
}

void QtListBox::SetSelected(int index, bool selected) {
  const ProgramChange change(changing_);
  if (!Valid(index)) return;
  w_->selectionModel()->select(model_->index(index), selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect);
}

void QtListBox::SetMark(int index, EntryMark mark, const std::string& tip) {
  if (Valid(index)) model_->SetMark(index, mark, ToQ(tip));
}

EntryMark QtListBox::Mark(int index) const {
  return Valid(index) ? model_->At(index).mark : EntryMark::None;
}

// --- menu item ---

void QtMenuItem::SetChecked(bool checked) {
  if (checked) a_->setCheckable(true);
  a_->setChecked(checked);
}

// --- form ---

QtFormView::QtFormView(QWidget* window, QSize designedClientSize)
    : w_(window), designed_(designedClientSize) {}

std::string QtFormView::Caption() const { return FromQ(w_->windowTitle()); }
void QtFormView::SetCaption(const std::string& caption) { w_->setWindowTitle(ToQ(caption)); }

namespace {

// The frames the window system gave the program's windows, by window name.
// Frames differ between windows: a window manager may add a resize handle
// to a window that can change size.
std::map<QString, QSize>& SeenFrames() {
  static std::map<QString, QSize> frames;
  return frames;
}

}  // namespace

// The frame's size less the inside's. The window system frames a window
// only once it is shown, yet placements are applied before that. A hidden
// window is assumed to get the frame that its kind had when last shown,
// else that of a shown window of the program (the main window, when a
// dialog is placed), so that a placement saved from a framed window
// restores about the same size.
QSize QtFormView::FrameExtra() const {
  auto extra = [](const QWidget* w) { return w->frameGeometry().size() - w->size(); };
  // A window shown but not framed yet (the window manager answers a moment
  // later) counts as hidden, so that its size reads the same whenever it is
  // closed.
  if (w_->isVisible()) {
    const QSize own = extra(w_);
    if (own != QSize(0, 0)) {
      if (!w_->objectName().isEmpty()) SeenFrames()[w_->objectName()] = own;
      return own;
    }
  }
  if (auto seen = SeenFrames().find(w_->objectName()); seen != SeenFrames().end())
    return seen->second;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != w_ && other->isVisible() && extra(other) != QSize(0, 0)) return extra(other);
  return {0, 0};
}

// A size given by a placement is read back with the frame it was applied
// with: when the real frame turns out other than assumed, opening and closing
// the window must still store the placement it was opened with, instead of
// growing or shrinking by the difference each time.
//
// The position is the inside's top-left, read and placed alike. A window is
// placed before it is shown, when the window system has not framed it yet
// and puts its inside where it was asked to; read back as the frame's
// corner, each opening stored a position a title bar higher (and a border
// further left) than the one it opened at.
Rect QtFormView::Bounds() const {
  const QPoint at = w_->geometry().topLeft();
  const QSize size = w_->size() + (placedWith_ ? *placedWith_ : FrameExtra());
  return {at.x(), at.y(), size.width(), size.height()};
}

void QtFormView::SetBounds(const Rect& b) {
  QSize inside = w_->size();
  if (Resizable()) {
    const QSize extra = FrameExtra();
    placedWith_ = extra;
    inside = QSize(std::max(1, b.width - extra.width()), std::max(1, b.height - extra.height()));
  }
  w_->setGeometry(QRect(QPoint(b.left, b.top), inside));
}

Rect QtFormView::DesignedBounds() const {
  const QSize extra = FrameExtra();
  return {0, 0, designed_.width() + extra.width(), designed_.height() + extra.height()};
}

bool QtFormView::Resizable() const { return w_->minimumSize() != w_->maximumSize(); }

bool QtFormView::HasMaximizeButton() const {
  const Qt::WindowFlags f = w_->windowFlags();
  // Without customised decorations the window system offers maximize
  // whenever the window can change size.
  if (!(f & Qt::CustomizeWindowHint)) return Resizable();
  return (f & Qt::WindowMaximizeButtonHint) != 0;
}

void QtFormView::SetMaximized(bool maximized) {
  if (maximized && !HasMaximizeButton()) return;
  Qt::WindowStates s = w_->windowState();
  w_->setWindowState(maximized ? (s | Qt::WindowMaximized) : (s & ~Qt::WindowMaximized));
}

void QtFormView::SetDefaultPosition() { w_->setAttribute(Qt::WA_Moved, false); }

// --- screen ---

int QtScreen::Width() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().width() : 0;
}

int QtScreen::Height() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().height() : 0;
}

}  // namespace ostrel
