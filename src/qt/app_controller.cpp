#include "qt/app_controller.h"

#include <QCloseEvent>

namespace ostrel {

AppController::AppController(TFormMain& window, FormMainRules& rules)
    : window_(window), rules_(rules) {
  window_.onExit = [this] { rules_.BitBtnCancelClick(); };
  window_.onClose = [this](QCloseEvent&) { rules_.FormClose(); };
  window_.onFirstShow = [this] { rules_.FormPaint(); };
}

}  // namespace ostrel
