// The window thread's wait for the FTP program. The launcher calls
// ProcessPendingEvents over and over until the program ends; each call lets
// the windows repaint and timers fire, while every piece of user input that
// arrives meanwhile is thrown away: a click on Run during a run must neither
// start a second run nor be replayed once the wait is over.
#pragma once

#include <QObject>

#include "launcher/exec_file.h"

namespace ostrel {

class QtRunPump : public QObject, public EventPump {
 public:
  // Watches the whole application from now on; acts only inside a wait.
  QtRunPump();
  ~QtRunPump() override;

  bool ProcessPendingEvents() override;

  // True while a wait is delivering events (the input filter is on).
  bool Waiting() const { return waiting_; }

  // Whether the event is input a person made (keys, mouse buttons, wheel,
  // touch, a window manager's close request, drag and drop).
  static bool IsUserInput(const QEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool waiting_ = false;
  bool quitting_ = false;
};

}  // namespace ostrel
