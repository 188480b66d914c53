// The password dialog: one masked field for the remote password, OK and
// Cancel. Shown when a script needs a password that nobody supplied.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "util/dialogs.h"

namespace ostrel {

class TPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  std::function<void(int helpContext)> onHelpKey;

  explicit TPasswordDlg(QWidget* parent = nullptr);

  // The FTP ID the password is for, shown on a line of its own above the
  // prompt (shortened with "..." when it does not fit); empty shows none.
  void SetFtpId(const std::string& ftpId);

  // Shows the dialog modally, centred on the screen. OK: mrOk and the text as
  // typed, an empty one included; anything else: mrCancel.
  TextAnswer Ask();

  static constexpr int kClientWidth = 233;
  static constexpr int kClientHeight = 93;
  static constexpr int kFtpIdLineHeight = 20;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* ftpId_;
  QLineEdit* password_;
};

}  // namespace ostrel
