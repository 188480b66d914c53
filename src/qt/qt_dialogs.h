// Dialogs over Qt: the message helper's modal box as a QMessageBox.
#pragma once

#include <QPointer>
#include <QWidget>

#include "util/dialogs.h"

namespace ostrel {

class QtDialogs : public Dialogs {
 public:
  // Boxes are centred on parent, or on the active window when it is null.
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

  // Shows the box modally and returns mrYes, mrNo, mrOk or mrCancel. Closing
  // the box without a button counts as its escape button: Cancel, else No,
  // else OK, as the classic message dialog does.
  std::uint16_t ShowMessage(const MessageRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
