// A row of radio buttons of which at most one is checked, addressed by index
// (0 for the first button, -1 for none) as the rules count them.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace ostrel {

class RadioGroupWidget : public QWidget {
  Q_OBJECT
 public:
  RadioGroupWidget(const QStringList& captions, QWidget* parent = nullptr);

  int ItemIndex() const;
  // -1 unchecks every button.
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const;
  int Count() const { return static_cast<int>(buttons_.size()); }

 signals:
  // The user clicked a button (not emitted for SetItemIndex).
  void clicked(int index);

 private:
  void UpdateTabStop();

  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace ostrel
