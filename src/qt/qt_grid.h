// A grid of text cells with an editor that stays open on the current cell,
// as the Setup dialog's FTP ID and Alias pages use it. Rows are counted as
// the rules count them: row 0 is the header (shown as the column headers),
// data rows start at 1.
//
// Every move to another cell, by key or mouse, is first offered to
// onSelectCell, which may refuse it; every change the user makes in the
// editor is reported to onSetEditText with the editor's text. The cells can
// hold passwords in plain text, so the grid shows no tooltips and never
// copies a cell or a selection to the clipboard: Ctrl+C copies only the text
// selected inside the editor. A column of passwords can be masked: its cells
// then show bullets, and not even the editor's selection leaves the grid.
#pragma once

#include <QLineEdit>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "qt/qt_controls.h"
#include "ui/setup/key_stroke.h"

namespace ostrel {

class GridWidget : public QTableWidget {
  Q_OBJECT
 public:
  GridWidget(const std::vector<int>& columnWidths, QWidget* parent = nullptr);

  // The rules' hooks; each may stay empty. onKeyDown and onKeyPress see a
  // key before the grid acts on it and consume it by returning true.
  std::function<void(int col, int row, const std::string& text)> onSetEditText;
  std::function<bool(int col, int row)> onSelectCell;
  std::function<bool(const KeyStroke& key)> onKeyDown;
  std::function<bool(char typed)> onKeyPress;

  int RowCountWithHeader() const { return rowCount() + 1; }
  void SetRowCountWithHeader(int rows);
  std::string CellText(int col, int row) const;
  // The program's change of a cell; the editor follows when it is on it.
  void SetCellText(int col, int row, const std::string& text);
  int CurrentRow() const { return currentRow() + 1; }
  int CurrentCol() const { return currentColumn(); }
  // The program's move: nothing is asked.
  void SetCurrentCell(int col, int row);
  // The user's move: asks onSelectCell first; false when it was refused or
  // the cell does not exist.
  bool MoveTo(int col, int row);
  // Puts the editor on the current cell with its text selected and the focus in it.
  void OpenEditor();
  void DeleteInEditor();
  QLineEdit* Editor() const { return editor_; }
  // Cells of col show bullets instead of their text, and its editor shows
  // the text only once the user types into it, and never copies it; -1 for
  // none. With shown, the column's text shows as any other.
  void SetMaskedColumn(int col);
  void ShowMaskedText(bool shown);
  bool MaskedTextShown() const { return maskedShown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool EditorKey(QKeyEvent* event);
  void PlaceEditor();
  void LeaveByTab(bool forward);
  void UserEdited(const QString& text);
  bool Masks(int col) const { return col == maskedCol_ && !maskedShown_; }
  // Puts text into cell: its own text kept aside, what shows on top.
  void Fill(QTableWidgetItem* cell, int col, const QString& text);
  void RefreshMaskedColumn();

  QLineEdit* editor_;
  int maskedCol_ = -1;
  bool maskedShown_ = false;
};

class QtGrid : public QtControl<Grid, GridWidget> {
 public:
  using QtControl::QtControl;
  int RowCount() const override { return w_->RowCountWithHeader(); }
  void SetRowCount(int rows) override { w_->SetRowCountWithHeader(rows); }
  int ColCount() const override { return w_->columnCount(); }
  std::string Cell(int col, int row) const override { return w_->CellText(col, row); }
  void SetCell(int col, int row, const std::string& text) override {
    w_->SetCellText(col, row, text);
  }
  int Row() const override { return w_->CurrentRow(); }
  int Col() const override { return w_->CurrentCol(); }
  void SetCurrent(int col, int row) override { w_->SetCurrentCell(col, row); }
  void EditCurrent() override { w_->OpenEditor(); }
  void DeleteSelection() override { w_->DeleteInEditor(); }
};

}  // namespace ostrel
