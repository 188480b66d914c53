#include "qt/long_names.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>

namespace ostrel {
namespace {

// Shows text as the tooltip of w when it is wider than room; true when the
// event was answered.
bool TipIfCut(QWidget* w, const QHelpEvent& help, const QString& text, int room) {
  if (text.isEmpty() || w->fontMetrics().horizontalAdvance(text) <= room) {
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(help.globalPos(), text, w);
  return true;
}

class ComboNames : public QObject {
 public:
  explicit ComboNames(QComboBox* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      QLineEdit* edit = box_->lineEdit();
      const int room = edit ? edit->width() - 8 : box_->width() - 32;
      return TipIfCut(box_, *static_cast<QHelpEvent*>(event), box_->currentText(), room);
    }
    // The box itself has the focus for its edit field (which is told only
    // through the box).
    if (event->type() == QEvent::FocusOut && box_->lineEdit() &&
        (watched == box_ || watched == box_->lineEdit()))
      box_->lineEdit()->setCursorPosition(0);
    return QObject::eventFilter(watched, event);
  }

 private:
  QComboBox* box_;
};

// A list entry's tooltip: its whole name when the list cuts it short, then
// whatever the entry itself tells (a job's last run, say).
class ListNames : public QObject {
 public:
  explicit ListNames(QListView* list) : QObject(list), list_(list) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto& help = *static_cast<QHelpEvent*>(event);
    const QModelIndex index = list_->indexAt(help.pos());
    if (!index.isValid()) {
      QToolTip::hideText();
      return true;
    }
    const QRect shown = list_->visualRect(index);
    QStringList lines;
    const QString name = index.data(Qt::DisplayRole).toString();
    if (Cut(index, shown, name)) lines << name;
    const QString told = index.data(Qt::ToolTipRole).toString();
    if (!told.isEmpty()) lines << told;
    if (lines.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help.globalPos(), lines.join(QLatin1Char('\n')), list_->viewport(),
                         shown);
    return true;
  }

 private:
  // Whether the list shows name cut short: the room for text is what the
  // style leaves beside the entry's icon, within the visible part.
  bool Cut(const QModelIndex& index, const QRect& shown, const QString& name) const {
    QStyleOptionViewItem option;
    option.initFrom(list_);
    option.rect = shown;
    option.font = index.data(Qt::FontRole).value<QFont>();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = name;
    const QVariant icon = index.data(Qt::DecorationRole);
    if (icon.isValid()) {
      option.features |= QStyleOptionViewItem::HasDecoration;
      option.decorationSize = list_->iconSize().isValid()
                                  ? list_->iconSize()
                                  : QSize(list_->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                          list_->style()->pixelMetric(QStyle::PM_SmallIconSize));
    }
    QRect text = list_->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list_);
    text.setRight(std::min(text.right(), list_->viewport()->width() - 1));
    const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, list_) + 1;
    return QFontMetrics(option.font).horizontalAdvance(name) > text.width() - 2 * margin;
  }

  QListView* list_;
};

}  // namespace

void ShowLongNames(QComboBox* box) {
  // Again after the box became editable: its new edit field is watched too.
  const QString name = QStringLiteral("LongNameTips");
  QObject* names = box->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
  if (!names) {
    names = new ComboNames(box);
    names->setObjectName(name);
    box->installEventFilter(names);
    // The drop-down list is as wide as the box: each entry tells its whole name.
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, box,
                     [box](const QModelIndex&, int first, int last) {
                       for (int i = first; i <= last; ++i)
                         box->setItemData(i, box->itemText(i), Qt::ToolTipRole);
                     });
  }
  if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(names);
}

void ShowLongNames(QListView* list) {
  list->setTextElideMode(Qt::ElideRight);
  list->viewport()->installEventFilter(new ListNames(list));
}

void ShowNameStart(QComboBox* box) {
  QLineEdit* edit = box->lineEdit();
  if (edit && !edit->hasFocus()) edit->setCursorPosition(0);
}

}  // namespace ostrel
