#include "qt/radio_group_widget.h"

#include <QHBoxLayout>

namespace ostrel {

RadioGroupWidget::RadioGroupWidget(const QStringList& captions, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(24);
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i], this);
    group_->addButton(button, i);
    layout->addWidget(button);
    buttons_.push_back(button);
  }
  layout->addStretch(1);
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroupWidget::clicked);
}

int RadioGroupWidget::ItemIndex() const { return group_->checkedId(); }

void RadioGroupWidget::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    buttons_[static_cast<size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  group_->setExclusive(false);
  for (auto* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}

QRadioButton* RadioGroupWidget::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace ostrel
