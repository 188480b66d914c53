// The combine dialog over real widgets: the texts, the three choices of
// value and OK, Cancel and Help, all from CombineRules. OK hands the chosen
// items to the rules and ends the dialog with mrOk; any other way out is
// mrCancel and changes nothing.
#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <array>

#include "ui/setup/combine_rules.h"
#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

class TFormCombineFtp : public QDialog {
  Q_OBJECT
 public:
  TFormCombineFtp(CombineRules& rules, QWidget* parent = nullptr, HelpViewer* help = nullptr);

  // exec() with the result in the program's terms.
  std::uint16_t Ask();

  static constexpr int kClientWidth = 632;
  static constexpr int kClientHeight = 243;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BitBtnOKClick();

  CombineRules& rules_;
  HelpViewer* help_;
  std::array<QButtonGroup*, 3> groups_{};
};

}  // namespace ostrel
