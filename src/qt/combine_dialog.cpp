/*
 * Builds the combine dialog's widgets from CombineRules: three message lines, two row labels,
 * three group boxes of two radio buttons each, and OK, Cancel and Help. The constructor copies
 * each rules choice's title, item texts, checked item and enabled state into one group. groups_
 * keeps the button groups, so BitBtnOKClick can write the checked ids back into the same choices
 * before calling the rules' own OK handler. The caption is read from the rules each time the
 * dialog is shown.
 */
#include "qt/combine_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"
#include "ui/help/help_request.h"

namespace ostrel {
namespace {

constexpr int kHelpContext = 104;
constexpr int kGroupsHelp = 105;

// Plain text keeps a rules string containing characters such as '<' or '&' from being read as
// markup.
QLabel* Line(QWidget* parent, const std::string& text, QRect geometry, const char* name) {
  auto* label = Named(new QLabel(ToQ(text), parent), name);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

TFormCombineFtp::TFormCombineFtp(CombineRules& rules, QWidget* parent, HelpViewer* help)
    : QDialog(parent), rules_(rules), help_(help) {
  Named(this, "TFormCombineFtp", kHelpContext);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  Line(this, rules.MessageLine(), QRect(12, 10, 608, 20), "LabelMessage");
  Line(this, rules.OkLine(), QRect(12, 34, 608, 20), "LabelOk");
  Line(this, rules.CancelLine(), QRect(12, 54, 608, 20), "LabelCancel");

  // The labels stand level with the first and second item of the groups.
  constexpr int kGroupTop = 84, kItem0 = 24, kItem1 = 52;
  Line(this, "Use Original row value", QRect(12, kGroupTop + kItem0, 150, 22), "LabelOriginal");
  Line(this, "Use Changed row value", QRect(12, kGroupTop + kItem1, 150, 22), "LabelChanged");

  static const char* const kNames[] = {"RadioGroupFtpAddress", "RadioGroupFtpUserID",
                                       "RadioGroupPassword"};
  std::array<CombineRules::Choice, 3>& choices = rules.Choices();
  QWidget* previous = nullptr;
  for (int g = 0; g < 3; ++g) {
    const CombineRules::Choice& choice = choices[static_cast<size_t>(g)];
    auto* box = Named(new QGroupBox(ToQ(choice.title), this), kNames[g], kGroupsHelp);
    // Groups start at x 164, 318 and 472 and are 148 wide, so the last ends at 620, leaving the
    // same 12-pixel margin on the right as on the left.
    box->setGeometry(164 + g * 154, kGroupTop, 148, 86);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 2; ++i) {
      auto* item = new QRadioButton(box);
      // Items sit at y 24 and 52 inside a box whose top is 84, which puts them at 108 and 136,
      // level with the two row labels.
      item->setGeometry(8, i == 0 ? kItem0 : kItem1, 134, 22);
      // A long address would be cut off at the group's edge; shortened in
      // the middle, its start and end still tell the two apart.
      const int room = item->width() - item->iconSize().width() - 16;
      item->setText(item->fontMetrics().elidedText(ToQ(choice.items[static_cast<size_t>(i)]),
                                                   Qt::ElideMiddle, room));
      // The button id is the item index, so checkedId maps straight back to Choice::itemIndex.
      group->addButton(item, i);
      // Tab runs through all six radio buttons, group by group, and then on to OK.
      if (previous) setTabOrder(previous, item);
      previous = item;
    }
    // An itemIndex outside 0..1 finds no button, so nothing is checked.
    if (QAbstractButton* selected = group->button(choice.itemIndex)) selected->setChecked(true);
    // A disabled group is still built, so the layout stays the same.
    box->setEnabled(choice.enabled);
    groups_[static_cast<size_t>(g)] = group;
  }

  auto button = [this](const char* name, const char* caption, int x, int help) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name, help);
    // Buttons sit 42 pixels above the bottom (y 201), at x 326, 426 and 526.
    b->setGeometry(x, kClientHeight - 42, 90, 28);
    return b;
  };
  QPushButton* ok = button("BitBtnOK", "OK", kClientWidth - 306, 106);
  QPushButton* cancel = button("BitBtnCancel", "Cancel", kClientWidth - 206, 107);
  QPushButton* helpBtn = button("BitBtnHelp", "&Help", kClientWidth - 106, kHelpContext);
  ok->setDefault(true);
  if (previous) setTabOrder(previous, ok);
  setTabOrder(ok, cancel);
  setTabOrder(cancel, helpBtn);

  connect(ok, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  // Cancel rejects without touching the choices.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn, &QPushButton::clicked, this, [this] {
    if (help_) help_->ShowTopic(kHelpContext);
  });
  GuardAltLetters();
  InstallHelpKey(this, [this](int context) { ShowHelpFor(help_, context); });
}

void TFormCombineFtp::showEvent(QShowEvent* event) {
  setWindowTitle(ToQ(rules_.Caption()));
  QDialog::showEvent(event);
}

void TFormCombineFtp::BitBtnOKClick() {
  std::array<CombineRules::Choice, 3>& choices = rules_.Choices();
  for (size_t g = 0; g < choices.size(); ++g) {
    const int checked = groups_[g]->checkedId();
    // checkedId is -1 when no button is checked; that choice then keeps its earlier itemIndex.
    if (checked >= 0) choices[g].itemIndex = checked;
  }
  // The choices are written first, so the rules' OK handler sees the user's picks.
  rules_.BitBtnOKClick();
  accept();
}

std::uint16_t TFormCombineFtp::Ask() { return exec() == QDialog::Accepted ? mrOk : mrCancel; }

}  // namespace ostrel
