/*
 * Lists past runs in a table, with the chosen run's output in a pane below, all read from a
 * HistoryRules object that holds the filter and the selection. User actions go to the rules first
 * (ShowAllFtpIds, Select), and then the affected parts of the view are refilled from the rules, so
 * the widgets never hold state of their own. FillFilter and FillList are the only writers of the
 * label, check box and table, and both end with the view matching the rules. HistoryWindowHost
 * builds the dialog on first use, installs F1 help on it once, and afterwards only calls Reset
 * with new rules.
 */
#include "qt/history_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qt/help_key.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"
#include "ui/help/help_request.h"

namespace ostrel {

namespace {

// The order must match the cells array in FillList. kColumnCount and kJobsColumn index into it: 2
// is "Jobs".
const char* const kColumns[] = {"Time", "FTP ID", "Jobs", "Outcome", "Files", "Bytes"};
constexpr int kColumnCount = 6;
constexpr int kJobsColumn = 2;
constexpr int kHelpContext = 140;  // File > Run history…, which describes the window

}  // namespace

THistoryWindow::THistoryWindow(HistoryRules rules, QWidget* parent)
    : QDialog(parent), rules_(std::move(rules)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  // HelpContextOf walks up the parents, so F1 on any control here without its own context gives
  // 140.
  setProperty(kHelpContextProperty, kHelpContext);
  setWindowTitle(QStringLiteral("Run history"));
  resize(780, 540);

  shown_ = new QLabel(this);
  all_ = new QCheckBox(QStringLiteral("&All FTP IDs"), this);
  all_->setObjectName(QStringLiteral("CheckBoxAllFtpIds"));

  list_ = new QTableWidget(0, kColumnCount, this);
  list_->setObjectName(QStringLiteral("ListRuns"));
  QStringList headers;
  for (const char* h : kColumns) headers << QString::fromLatin1(h);
  list_->setHorizontalHeaderLabels(headers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  // A list of one-line rows, as dense as the main window's job list.
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  // The jobs are the one column of any length: it takes the room left.
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setSectionResizeMode(kJobsColumn, QHeaderView::Stretch);
  // Without this, Tab would move from cell to cell instead of leaving the table.
  list_->setTabKeyNavigation(false);

  output_ = new QPlainTextEdit(this);
  output_->setObjectName(QStringLiteral("MemoOutput"));
  output_->setReadOnly(true);
  output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The reason above the output is one long line, and a client's lines are
  // short: wrapped, both read without scrolling sideways.
  output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(list_);
  split->addWidget(output_);
  // Equal stretch factors split extra height evenly between the list and the output. Neither pane
  // can be dragged shut.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(shown_);
  top->addStretch(1);
  top->addWidget(all_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(buttons);

  // Toggling changes the rules' filter, and then the label and the list are rebuilt from the
  // rules. FillFilter's signal blocker keeps its own setChecked from coming back here.
  connect(all_, &QCheckBox::toggled, this, [this](bool all) {
    rules_.ShowAllFtpIds(all);
    FillFilter();
    FillList();
  });
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
    // clearContents and selectRow in FillList emit selection changes. Without this guard, they
    // would overwrite the selection the rules already hold.
    if (filling_) return;
    const auto selected = list_->selectionModel()->selectedRows();
    // An empty selection leaves the rules' choice as it is. Single selection means at most one row
    // is ever selected.
    if (!selected.isEmpty()) rules_.Select(selected.first().row());
    ShowOutput();
  });
  FillFilter();
  FillList();
  list_->setFocus();
}

void THistoryWindow::Reset(HistoryRules rules) {
  rules_ = std::move(rules);
  FillFilter();
  FillList();
}

void THistoryWindow::FillFilter() {
  // Without the blocker, setChecked would emit toggled and run the handler that calls FillFilter
  // again.
  const QSignalBlocker quiet(all_);
  all_->setChecked(rules_.AllFtpIds());
  // The box is usable only when the rules have a current FTP ID to narrow to.
  all_->setEnabled(!rules_.CurrentFtpId().empty());
  shown_->setText(ToQ(rules_.ShownText()));
}

void THistoryWindow::FillList() {
  const std::vector<HistoryRow>& rows = rules_.Rows();
  filling_ = true;
  list_->clearContents();
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const HistoryRow& row = rows[static_cast<size_t>(r)];
    const std::string* cells[] = {&row.time, &row.ftpId, &row.jobs, &row.outcome, &row.files,
                                  &row.bytes};
    for (int c = 0; c < kColumnCount; ++c) {
      auto* item = new QTableWidgetItem(ToQ(*cells[c]));
      // Columns 4 and 5, Files and Bytes, are right-aligned.
      if (c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The jobs may not fit their column, and the reason has none.
      QString tip = c == kJobsColumn ? ToQ(row.jobs) : QString();
      // A failed run with jobs "A, B" and reason "timeout" gives "A, B\ntimeout" on the Jobs cell
      // and just "timeout" on every other cell.
      if (!row.reason.empty()) tip += (tip.isEmpty() ? "" : "\n") + ToQ(row.reason);
      item->setToolTip(tip);
      list_->setItem(r, c, item);
    }
  }
  // The rules' selection is restored and scrolled into view. With no selection, the table shows
  // none.
  if (rules_.Selected() >= 0) {
    list_->selectRow(rules_.Selected());
    list_->scrollToItem(list_->item(rules_.Selected(), 0));
  } else {
    list_->clearSelection();
  }
  filling_ = false;
  // The output is refreshed once here, because the selection signals raised during the fill were
  // ignored.
  ShowOutput();
}

void THistoryWindow::ShowOutput() {
  if (rules_.Selected() < 0) {
    output_->setPlainText(ToQ(rules_.NoRunsText()));
    return;
  }
  output_->setPlainText(ToQ(rules_.OutputOf(rules_.Selected())));
  // The reason a run failed is at the end of what it showed.
  output_->moveCursor(QTextCursor::End);
}

void HistoryWindowHost::Show(const HistoryWindowRequest& request) {
  if (!window_) {
    // Only the first call builds the window and installs F1. The lambda copies the help pointer,
    // so it does not depend on the host object.
    window_ = new THistoryWindow(HistoryRules(request), parent_);
    HelpViewer* help = help_;
    InstallHelpKey(window_, [help](int context) { ShowHelpFor(help, context); });
  } else {
    // Later calls keep the window, with its size and position, and replace only what it shows.
    window_->Reset(HistoryRules(request));
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace ostrel
