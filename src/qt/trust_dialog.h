// The trust dialog: the facts of a server a run from the window did not
// trust, "Trust and run" and Cancel. What it shows and what trusting does
// are the rules' (ui/trust); this only lays the question out.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/trust/trust_question.h"

namespace ostrel {

class TTrustDlg : public QDialog {
  Q_OBJECT
 public:
  std::function<void(int helpContext)> onHelpKey;

  TTrustDlg(const TrustQuestion& question, QWidget* parent = nullptr);

  // Shows the dialog modally; true after "Trust and run".
  bool Ask();
};

}  // namespace ostrel
