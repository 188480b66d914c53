// The Setup dialog's grid over a real table, offscreen: rows counted with
// the header as row 0, every move asked first, every keystroke reported with
// the editor's text, and a password cell that leaves the grid only as text
// selected in the editor.
#include "qt/qt_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "qt/qt_text.h"

namespace ostrel {
namespace {

// An FTP ID grid of two sites and the blank row, shown and focused on (0,1).
class GridTest : public ::testing::Test {
 protected:
  QWidget window;
  GridWidget* widget = nullptr;
  std::unique_ptr<QtGrid> grid;
  std::vector<std::pair<int, int>> asked;  // cells offered to select-cell
  std::vector<std::string> typed;          // "{col},{row}:{text}" per set-edit-text
  bool allowMoves = true;

  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    widget = new GridWidget({143, 164, 99, 84}, &window);
    layout->addWidget(widget);
    grid = std::make_unique<QtGrid>(widget);
    grid->SetRowCount(4);
    const char* rows[][4] = {{"FTP ID", "FTP address", "Ftp UserID", "Password"},
                             {"Site A", "a.example.org", "alice", "s3cret"},
                             {"Site B", "b.example.org", "bob", "hunter2"},
                             {"", "", "", ""}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) grid->SetCell(c, r, rows[r][c]);
    widget->onSelectCell = [this](int col, int row) {
      asked.emplace_back(col, row);
      return allowMoves;
    };
    widget->onSetEditText = [this](int col, int row, const std::string& text) {
      typed.push_back(std::to_string(col) + "," + std::to_string(row) + ":" + text);
    };
    window.resize(560, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->SetCurrent(0, 1);
    grid->EditCurrent();
  }

  QLineEdit* Editor() { return widget->Editor(); }
};

TEST_F(GridTest, HeaderRowIsTheColumnHeaderAndDataRowsStartAtOne) {
  EXPECT_EQ(4, grid->RowCount());
  EXPECT_EQ(3, widget->rowCount()) << "the header is not a table row";
  EXPECT_EQ("Password", FromQ(widget->horizontalHeaderItem(3)->text()));
  EXPECT_EQ("s3cret", grid->Cell(3, 1));
  const int widths[] = {143, 164, 99, 84};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(widths[c], widget->columnWidth(c)) << "column " << c;
  // Growing keeps the rows there and adds empty ones.
  grid->SetRowCount(5);
  EXPECT_EQ("Site B", grid->Cell(0, 2));
  EXPECT_EQ("", grid->Cell(0, 4));
}

TEST_F(GridTest, EditorIsOpenOnTheCurrentCellAndFollowsTheProgramsChanges) {
  EXPECT_TRUE(Editor()->hasFocus());
  EXPECT_EQ("Site A", FromQ(Editor()->text()));
  EXPECT_EQ("Site A", FromQ(Editor()->selectedText())) << "opened with its text selected";
  grid->SetCell(0, 1, "Renamed");
  EXPECT_EQ("Renamed", FromQ(Editor()->text()));
  grid->SetCurrent(2, 2);
  EXPECT_EQ("bob", FromQ(Editor()->text()));
  EXPECT_TRUE(asked.empty()) << "the program's moves ask nothing";
  EXPECT_TRUE(typed.empty()) << "the program's changes are not typing";
}

TEST_F(GridTest, EveryKeystrokeReportsTheEditorsText) {
  grid->SetCurrent(0, 3);
  grid->EditCurrent();
  QTest::keyClicks(Editor(), QStringLiteral("Ne"));
  QTest::keyClick(Editor(), Qt::Key_Backspace);
  EXPECT_EQ((std::vector<std::string>{"0,3:N", "0,3:Ne", "0,3:N"}), typed);
  EXPECT_EQ("N", grid->Cell(0, 3)) << "the cell holds what the editor shows";
}

TEST_F(GridTest, KeysMoveThroughTheCellsAfterAsking) {
  struct Case {
    const char* name;
    std::pair<int, int> from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::pair<int, int> to;
  };
  const Case cases[] = {
      {"Tab to the next column", {0, 1}, Qt::Key_Tab, Qt::NoModifier, {1, 1}},
      {"Tab from the last column to the next row", {3, 1}, Qt::Key_Tab, Qt::NoModifier, {0, 2}},
      {"Shift+Tab back over a row", {0, 2}, Qt::Key_Backtab, Qt::ShiftModifier, {3, 1}},
      {"Down", {2, 1}, Qt::Key_Down, Qt::NoModifier, {2, 2}},
      {"Up", {2, 3}, Qt::Key_Up, Qt::NoModifier, {2, 2}},
  };
  for (const Case& c : cases) {
    asked.clear();
    grid->SetCurrent(c.from.first, c.from.second);
    grid->EditCurrent();
    QTest::keyClick(Editor(), c.key, c.modifiers);
    EXPECT_EQ((std::vector<std::pair<int, int>>{c.to}), asked) << c.name;
    EXPECT_EQ(c.to, std::make_pair(grid->Col(), grid->Row())) << c.name;
    EXPECT_TRUE(Editor()->hasFocus()) << c.name;
  }
}

TEST_F(GridTest, RefusedMoveStaysInTheCell) {
  allowMoves = false;
  QTest::keyClick(Editor(), Qt::Key_Tab);
  const QRect other = widget->visualRect(widget->model()->index(1, 2));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, other.center());
  EXPECT_EQ(2u, asked.size());
  EXPECT_EQ(std::make_pair(0, 1), std::make_pair(grid->Col(), grid->Row()));
  EXPECT_EQ("Site A", FromQ(Editor()->text()));
}

TEST_F(GridTest, ClickOnACellAsksForThatCell) {
  const QRect cell = widget->visualRect(widget->model()->index(1, 2));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}}), asked);
  EXPECT_EQ("bob", FromQ(Editor()->text()));
  EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(GridTest, PasswordReachesTheClipboardOnlyAsSelectedEditorText) {
  QClipboard* clipboard = QApplication::clipboard();
  grid->SetCurrent(3, 1);
  grid->EditCurrent();
  clipboard->setText(QStringLiteral("before"));

  // Nothing selected in the editor: Ctrl+C there, or on the table itself,
  // copies nothing of the row.
  Editor()->deselect();
  QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(widget->viewport(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("before", FromQ(clipboard->text()));

  // No tooltip shows a cell.
  const QPoint at = widget->visualRect(widget->model()->index(0, 3)).center();
  QHelpEvent tip(QEvent::ToolTip, at, widget->viewport()->mapToGlobal(at));
  QApplication::sendEvent(widget->viewport(), &tip);
  EXPECT_FALSE(QToolTip::isVisible());

  Editor()->setSelection(0, 2);
  QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("s3", FromQ(clipboard->text())) << "what the user selected, and only that";
}

TEST_F(GridTest, AMaskedColumnShowsBulletsAndLetsNoPasswordOut) {
  const QString bullets(6, QChar(0x25CF));
  widget->SetMaskedColumn(3);
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText(QStringLiteral("before"));
  // What the table draws, and what a screen reader would read of a cell.
  const auto shown = [this](int row, int col) {
    return widget->model()->index(row, col).data(Qt::DisplayRole).toString();
  };
  struct Case {
    const char* what;
    int row;  // 0-based table row
    QString drawn;
  } cases[] = {
      {"a password of six", 0, bullets},
      {"one of seven looks the same", 1, bullets},
      {"no password shows as none", 2, QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.row, 3), c.drawn) << c.what;
  EXPECT_EQ(shown(0, 2), QStringLiteral("alice")) << "other columns show their text";
  // The rules still read and write the passwords themselves.
  EXPECT_EQ(grid->Cell(3, 1), "s3cret");
  grid->SetCell(3, 2, "changed");
  EXPECT_EQ(grid->Cell(3, 2), "changed");
  EXPECT_EQ(shown(1, 3), bullets);

  // On the cell the editor hides the text, and neither Ctrl+C nor a
  // selection copies it.
  grid->SetCurrent(3, 1);
  grid->EditCurrent();
  EXPECT_NE(Editor()->displayText(), QStringLiteral("s3cret"));
  Editor()->selectAll();
  QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
  Editor()->copy();
  EXPECT_EQ(FromQ(clipboard->text()), "before");

  // What the user types shows, replaces the password and reaches the rules.
  typed.clear();
  QTest::keyClicks(Editor(), "new");
  EXPECT_EQ(Editor()->displayText(), QStringLiteral("new"));
  EXPECT_EQ(typed, (std::vector<std::string>{"3,1:n", "3,1:ne", "3,1:new"}));
  EXPECT_EQ(shown(0, 3), bullets);

  // Shown on request, and hidden again.
  widget->ShowMaskedText(true);
  EXPECT_EQ(shown(1, 3), QStringLiteral("changed"));
  grid->SetCurrent(3, 2);
  grid->EditCurrent();
  EXPECT_EQ(Editor()->displayText(), QStringLiteral("changed"));
  widget->ShowMaskedText(false);
  EXPECT_EQ(shown(1, 3), bullets);
  EXPECT_NE(Editor()->displayText(), QStringLiteral("changed"));
}

TEST_F(GridTest, KeyHooksSeeKeysFirstAndConsumeThem) {
  std::vector<int> downs;
  widget->onKeyDown = [&downs](const KeyStroke& k) {
    downs.push_back(k.key);
    return k.key == vkTab;  // the rules take Tab over
  };
  widget->onKeyPress = [](char c) { return c == 'x'; };  // and drop 'x'
  grid->SetCurrent(1, 3);
  grid->EditCurrent();
  QTest::keyClicks(Editor(), QStringLiteral("axb"));
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ((std::vector<int>{'A', 'X', 'B', vkTab}), downs);
  EXPECT_EQ("ab", grid->Cell(1, 3));
  EXPECT_TRUE(asked.empty()) << "a consumed Tab moves nowhere";
}

TEST_F(GridTest, DeleteSelectionRemovesTheSelectedTextOrClearsTheCell) {
  Editor()->setSelection(0, 5);  // "Site " of "Site A"
  grid->DeleteSelection();
  EXPECT_EQ("A", grid->Cell(0, 1));
  EXPECT_EQ("A", FromQ(Editor()->text()));
  Editor()->deselect();
  grid->DeleteSelection();
  EXPECT_EQ("", grid->Cell(0, 1));
  EXPECT_TRUE(typed.empty()) << "the Edit command reports the change itself";
}

}  // namespace
}  // namespace ostrel
