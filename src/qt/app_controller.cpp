#include "qt/app_controller.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include "ui/help/help_request.h"

namespace ostrel {

AppController::AppController(TFormMain& window, FormMainRules& rules)
    : window_(window), rules_(rules) {
  rules_.SetRunPump(&pump_);
  window_.onExit = [this] { rules_.BitBtnCancelClick(); };
  window_.onClose = [this](QCloseEvent& event) {
    // The close box and Alt+F4 close as Exit does, placement kept. Exit
    // closes the window itself, so it goes once the event is refused.
    if (event.spontaneous()) {
      event.ignore();
      QTimer::singleShot(0, &window_, [this] { rules_.BitBtnCancelClick(); });
      return;
    }
    rules_.FormClose();
    // The program ends with its main window, also when it was never shown.
    QCoreApplication::quit();
  };
  window_.onFirstShow = [this] { rules_.FormPaint(); };
  window_.onJobListPainted = [this] { rules_.JobListPainted(); };
  window_.onHelpKey = [this](int context) { ShowHelpFor(rules_.Help(), context); };
  window_.onActivate = [this] { rules_.FormActivate(); };
  window_.onCommand = [this](const std::string& sender) { Command(sender); };
  window_.onControlEvent = [this](const std::string& control, TFormMain::ControlEvent event) {
    ControlEvent(control, event);
  };
}

void AppController::Command(const std::string& sender) { rules_.RunCommand(sender); }

void AppController::ControlEvent(const std::string& control, TFormMain::ControlEvent event) {
  rules_.HandleControlEvent(control, event);
}

}  // namespace ostrel
