// The entries of a list box as a Qt model: text, mark and tip per row, in
// the order the list shows them. A whole refill is one model reset, so a
// view over it lays out and draws the list once however many entries
// change, and makes no object per entry.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QString>
#include <vector>

#include "view/controls.h"

namespace ostrel {

class ListEntryModel : public QAbstractListModel {
 public:
  struct Row {
    QString text;
    EntryMark mark = EntryMark::None;
    QString tip;
  };

  explicit ListEntryModel(QObject* parent) : QAbstractListModel(parent) {}

  // The font every entry is drawn in.
  void SetEntryFont(const QFont& font) { font_ = font; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  void Reset(std::vector<Row> rows);
  void Insert(int row, Row entry);
  void Remove(int row);
  void SetMark(int row, EntryMark mark, const QString& tip);

 private:
  std::vector<Row> rows_;
  QFont font_;
};

}  // namespace ostrel
