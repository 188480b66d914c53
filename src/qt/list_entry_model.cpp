/*
 * Keeps the rows in a vector and answers the display, font, icon and tooltip roles from it. Every
 * change is wrapped in Qt's begin/end or dataChanged notifications, so attached views update
 * themselves.
 */
#include "qt/list_entry_model.h"

#include "qt/entry_mark_icon.h"

namespace ostrel {

int ListEntryModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat list: an item under a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = At(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return row.text;
    case Qt::FontRole:
      return font_;
    case Qt::DecorationRole:
      // An entry without a mark asks for no icon: a list of plain entries
      // never loads the icon theme.
      if (row.mark == EntryMark::None) return {};
      return EntryMarkIcon(row.mark);
    case Qt::ToolTipRole:
      return row.tip.isEmpty() ? QVariant() : QVariant(row.tip);
    default:
      return {};
  }
}

void ListEntryModel::Reset(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void ListEntryModel::Insert(int row, Row entry) {
  // row may range from 0 to the current size, where the size means appending. Remove takes 0 to
  // size−1.
  beginInsertRows({}, row, row);
  rows_.insert(rows_.begin() + row, std::move(entry));
  endInsertRows();
}

void ListEntryModel::Remove(int row) {
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void ListEntryModel::SetMark(int row, EntryMark mark, const QString& tip) {
  Row& r = rows_.at(static_cast<std::size_t>(row));
  // When nothing changed, no signal is emitted, so the view does not repaint.
  if (r.mark == mark && r.tip == tip) return;
  r.mark = mark;
  r.tip = tip;
  const QModelIndex at = index(row);
  // Only the icon and tooltip roles are reported as changed. The text stays as it was.
  emit dataChanged(at, at, {Qt::DecorationRole, Qt::ToolTipRole});
}

}  // namespace ostrel
