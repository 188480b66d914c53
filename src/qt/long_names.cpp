#include "qt/long_names.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolTip>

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

class ListNames : public QObject {
 public:
  explicit ListNames(QListWidget* list) : QObject(list), list_(list) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto& help = *static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = list_->itemAt(help.pos());
    if (!item) {
      QToolTip::hideText();
      return true;
    }
    const QRect shown = list_->visualItemRect(item);
    const int room = list_->viewport()->width() - shown.left() - 6;
    if (QFontMetrics(item->font()).horizontalAdvance(item->text()) <= room)
      QToolTip::hideText();
    else
      QToolTip::showText(help.globalPos(), item->text(), list_->viewport(), shown);
    return true;
  }

 private:
  QListWidget* list_;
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

void ShowLongNames(QListWidget* list) {
  list->setTextElideMode(Qt::ElideRight);
  list->viewport()->installEventFilter(new ListNames(list));
}

void ShowNameStart(QComboBox* box) {
  QLineEdit* edit = box->lineEdit();
  if (edit && !edit->hasFocus()) edit->setCursorPosition(0);
}

}  // namespace ostrel
