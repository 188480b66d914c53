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
  connect(group_, &QButtonGroup::idToggled, this, [this] { UpdateTabStop(); });
  UpdateTabStop();
}

// The row is one Tab stop, as radio buttons are on a Linux desktop: Tab
// reaches the checked button (the first one when none is checked) and the
// arrow keys move between the buttons.
void RadioGroupWidget::UpdateTabStop() {
  QAbstractButton* stop = group_->checkedButton();
  if (!stop && !buttons_.empty()) stop = buttons_.front();
  for (auto* b : buttons_) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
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
  UpdateTabStop();
}

QRadioButton* RadioGroupWidget::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace ostrel
