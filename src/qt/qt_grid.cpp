#include "qt/qt_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "qt/key_map.h"
#include "qt/qt_text.h"

namespace ostrel {

GridWidget::GridWidget(const std::vector<int>& columnWidths, QWidget* parent)
    : QTableWidget(0, static_cast<int>(columnWidths.size()), parent),
      editor_(new QLineEdit(viewport())) {
  for (int c = 0; c < columnCount(); ++c) {
    setHorizontalHeaderItem(c, new QTableWidgetItem);
    setColumnWidth(c, columnWidths[static_cast<size_t>(c)]);
  }
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(24);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // Moving and editing are the grid's own, through the hooks; the view's
  // built-in editing, selection of ranges and dragging stay off.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(false);
  setTabKeyNavigation(false);
  setWordWrap(false);

  editor_->setFrame(false);
  editor_->setContextMenuPolicy(Qt::NoContextMenu);
  editor_->hide();
  editor_->installEventFilter(this);
  connect(editor_, &QLineEdit::textEdited, this, &GridWidget::UserEdited);
  connect(this, &QTableWidget::currentCellChanged, this, [this] { PlaceEditor(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceEditor(); });
}

void GridWidget::SetRowCountWithHeader(int rows) {
  setRowCount(std::max(0, rows - 1));
  PlaceEditor();
}

std::string GridWidget::CellText(int col, int row) const {
  if (col < 0 || col >= columnCount()) return {};
  if (row == 0) return FromQ(horizontalHeaderItem(col)->text());
  const QTableWidgetItem* cell = item(row - 1, col);
  return cell ? FromQ(cell->data(Qt::UserRole).toString()) : std::string();
}

// The same number of bullets for every password: the length is a secret too.
void GridWidget::Fill(QTableWidgetItem* cell, int col, const QString& text) {
  cell->setData(Qt::UserRole, text);
  cell->setText(Masks(col) && !text.isEmpty() ? QString(6, QChar(0x25CF)) : text);
}

void GridWidget::RefreshMaskedColumn() {
  if (maskedCol_ < 0) return;
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* cell = item(r, maskedCol_))
      Fill(cell, maskedCol_, cell->data(Qt::UserRole).toString());
  PlaceEditor();
}

void GridWidget::SetMaskedColumn(int col) {
  maskedCol_ = col;
  RefreshMaskedColumn();
}

void GridWidget::ShowMaskedText(bool shown) {
  maskedShown_ = shown;
  RefreshMaskedColumn();
}

void GridWidget::SetCellText(int col, int row, const std::string& text) {
  if (col < 0 || col >= columnCount() || row < 0 || row > rowCount()) return;
  if (row == 0) {
    horizontalHeaderItem(col)->setText(ToQ(text));
    return;
  }
  QTableWidgetItem* cell = item(row - 1, col);
  if (!cell) setItem(row - 1, col, cell = new QTableWidgetItem);
  Fill(cell, col, ToQ(text));
  if (row == CurrentRow() && col == CurrentCol() && editor_->text() != ToQ(text))
    editor_->setText(ToQ(text));
}

void GridWidget::SetCurrentCell(int col, int row) {
  if (row < 1 || row > rowCount() || col < 0 || col >= columnCount()) return;
  setCurrentCell(row - 1, col);
  PlaceEditor();
}

bool GridWidget::MoveTo(int col, int row) {
  if (row < 1 || row > rowCount() || col < 0 || col >= columnCount()) return false;
  if (row == CurrentRow() && col == CurrentCol()) return true;
  if (onSelectCell && !onSelectCell(col, row)) return false;
  // The rules may have removed rows on the way; the move goes as near as
  // the grid still allows.
  SetCurrentCell(col, std::min(row, rowCount()));
  OpenEditor();
  return true;
}

void GridWidget::PlaceEditor() {
  const QModelIndex at = currentIndex();
  if (!at.isValid()) {
    editor_->hide();
    return;
  }
  const QTableWidgetItem* cell = item(at.row(), at.column());
  const QString text = cell ? cell->data(Qt::UserRole).toString() : QString();
  // Qt's line edit neither copies nor drags what it masks.
  const QLineEdit::EchoMode echo =
      Masks(at.column()) ? QLineEdit::PasswordEchoOnEdit : QLineEdit::Normal;
  if (editor_->echoMode() != echo) editor_->setEchoMode(echo);
  if (editor_->text() != text) {
    editor_->setText(text);
    editor_->selectAll();
  }
  editor_->setGeometry(visualRect(at).adjusted(1, 1, -1, -1));
  editor_->show();
}

void GridWidget::OpenEditor() {
  PlaceEditor();
  if (currentIndex().isValid()) scrollTo(currentIndex());
  editor_->selectAll();
  if (editor_->isVisibleTo(this))
    editor_->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

// The focus that comes to the grid goes on into the editor; a grid without
// cells keeps it itself.
void GridWidget::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  if (editor_->isVisibleTo(this)) editor_->setFocus(event->reason());
}

void GridWidget::DeleteInEditor() {
  const int row = CurrentRow(), col = CurrentCol();
  if (row < 1) return;
  QString text;
  if (editor_->hasSelectedText()) {
    // The caller reports the change itself, as it does for the other
    // Edit commands; the editor must not report it a second time.
    const QSignalBlocker quiet(editor_);
    editor_->del();
    text = editor_->text();
  }
  SetCellText(col, row, FromQ(text));
}

void GridWidget::UserEdited(const QString& text) {
  const int row = CurrentRow(), col = CurrentCol();
  if (row < 1 || col < 0) return;
  QTableWidgetItem* cell = item(row - 1, col);
  if (!cell) setItem(row - 1, col, cell = new QTableWidgetItem);
  Fill(cell, col, text);
  if (onSetEditText) onSetEditText(col, row, FromQ(text));
}

bool GridWidget::EditorKey(QKeyEvent* event) {
  if (onKeyDown && onKeyDown(ToKeyStroke(*event))) return true;
  const int row = CurrentRow(), col = CurrentCol();
  const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
  const bool plain = m == Qt::NoModifier || m == Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (!plain) return false;
      const bool back = event->key() == Qt::Key_Backtab || (m & Qt::ShiftModifier);
      const int last = columnCount() - 1;
      // Tab walks the cells row by row; past either end it leaves the grid.
      if (!back && (col < last || row < rowCount()))
        MoveTo(col < last ? col + 1 : 0, col < last ? row : row + 1);
      else if (back && (col > 0 || row > 1))
        MoveTo(col > 0 ? col - 1 : last, col > 0 ? row : row - 1);
      else
        LeaveByTab(!back);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (m != Qt::NoModifier) return false;
      MoveTo(col, event->key() == Qt::Key_Up ? row - 1 : row + 1);
      return true;
    default:
      break;
  }
  const QString typed = event->text();
  if (onKeyPress && !typed.isEmpty() && typed.at(0).isPrint() &&
      !(m & (Qt::ControlModifier | Qt::AltModifier))) {
    const QByteArray bytes = typed.toLocal8Bit();
    if (!bytes.isEmpty() && onKeyPress(bytes.at(0))) return true;
  }
  return false;
}

// The editor sits in the focus chain where it was made, not where the grid
// was placed in the tab order; leaving goes from the grid's own place.
void GridWidget::LeaveByTab(bool forward) {
  for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
    if (isAncestorOf(w) || w->window() != window()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress && EditorKey(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::ToolTip) return true;
  }
  return QTableWidget::eventFilter(watched, event);
}

// No tooltip may show a cell: it could be a password.
bool GridWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis) return true;
  return QTableWidget::viewportEvent(event);
}

// The view's own keys would copy the current cell to the clipboard (Ctrl+C)
// or move without asking; keys the editor left go on to the dialog instead
// (Enter for OK, Escape for Cancel).
void GridWidget::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void GridWidget::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid()) MoveTo(at.column(), at.row() + 1);
  if (!editor_->hasFocus()) editor_->setFocus(Qt::MouseFocusReason);
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

void GridWidget::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  PlaceEditor();
}

void GridWidget::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceEditor();
}

}  // namespace ostrel
