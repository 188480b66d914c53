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

#include "qt/qt_text.h"

namespace ostrel {

namespace {

const char* const kColumns[] = {"Time", "FTP ID", "Jobs", "Outcome", "Files", "Bytes"};
constexpr int kColumnCount = 6;

}  // namespace

THistoryWindow::THistoryWindow(HistoryRules& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("Run history"));
  resize(760, 520);

  all_ = new QCheckBox(QStringLiteral("&All FTP IDs"), this);
  all_->setObjectName(QStringLiteral("CheckBoxAllFtpIds"));
  all_->setChecked(rules_.AllFtpIds());
  all_->setEnabled(!rules_.CurrentFtpId().empty());
  auto* shown = new QLabel(this);
  shown->setText(rules_.CurrentFtpId().empty()
                     ? QStringLiteral("Runs of every FTP ID")
                     : QStringLiteral("Runs of FTP ID \"%1\" unless ticked:")
                           .arg(ToQ(rules_.CurrentFtpId())));

  list_ = new QTableWidget(0, kColumnCount, this);
  list_->setObjectName(QStringLiteral("ListRuns"));
  QStringList headers;
  for (const char* h : kColumns) headers << QString::fromLatin1(h);
  list_->setHorizontalHeaderLabels(headers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setTabKeyNavigation(false);

  output_ = new QPlainTextEdit(this);
  output_->setObjectName(QStringLiteral("MemoOutput"));
  output_->setReadOnly(true);
  output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(list_);
  split->addWidget(output_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(shown);
  top->addWidget(all_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(buttons);

  connect(all_, &QCheckBox::toggled, this, [this](bool all) {
    rules_.ShowAllFtpIds(all);
    FillList();
  });
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { ShowOutput(); });
  FillList();
}

void THistoryWindow::FillList() {
  const std::vector<HistoryRow>& rows = rules_.Rows();
  list_->clearContents();
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const HistoryRow& row = rows[static_cast<size_t>(r)];
    const std::string* cells[] = {&row.time, &row.ftpId, &row.jobs, &row.outcome, &row.files,
                                  &row.bytes};
    for (int c = 0; c < kColumnCount; ++c) {
      auto* item = new QTableWidgetItem(ToQ(*cells[c]));
      if (c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!row.reason.empty()) item->setToolTip(ToQ(row.reason));
      list_->setItem(r, c, item);
    }
  }
  list_->resizeColumnsToContents();
  output_->clear();
  // The newest run is the one a person opens the window for.
  if (!rows.empty()) list_->selectRow(0);
  if (rows.empty()) output_->setPlainText(QStringLiteral("No runs recorded yet."));
}

void THistoryWindow::ShowOutput() {
  const auto selected = list_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  output_->setPlainText(ToQ(rules_.OutputOf(selected.first().row())));
  output_->moveCursor(QTextCursor::End);
}

}  // namespace ostrel
