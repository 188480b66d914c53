// The About box: the program's name, version and copyright years.
#pragma once

#include <QDialog>

namespace ostrel {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace ostrel
