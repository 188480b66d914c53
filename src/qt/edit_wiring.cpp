#include "qt/edit_wiring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>

namespace ostrel {

namespace {

// Menu items keep the enabled state of their last opening, and a shortcut
// of a disabled item does nothing. So before a shortcut is matched, the
// menus are prepared as if opened, so that Ctrl+C and the others act on the
// control that now has the focus.
class ShortcutRefresh : public QObject {
 public:
  ShortcutRefresh(TFormMain& window, FormMainRules& rules)
      : QObject(&window), window_(window), rules_(rules) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event climbs from the focused widget to its parents; once is enough.
    if (event->type() == QEvent::ShortcutOverride && watched == QApplication::focusWidget() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & Qt::ControlModifier) {
        rules_.Handle([this] {
          if (EditCommands* commands = rules_.Commands()) {
            commands->MenuOpen("FileMenu");
            commands->MenuOpen("EditMenu");
          }
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TFormMain& window_;
  FormMainRules& rules_;
};

}  // namespace

void WireEditCommands(TFormMain& window, FormMainRules& rules) {
  auto previousOpen = window.onMenuOpen;
  window.onMenuOpen = [&rules, previousOpen](const std::string& menu) {
    bool handled = false;
    rules.Handle([&] {
      if (EditCommands* commands = rules.Commands()) handled = commands->MenuOpen(menu);
    });
    if (!handled && previousOpen) previousOpen(menu);
  };
  auto previousCommand = window.onCommand;
  window.onCommand = [&rules, previousCommand](const std::string& sender) {
    bool handled = false;
    rules.Handle([&] {
      if (EditCommands* commands = rules.Commands()) handled = commands->Command(sender);
    });
    if (!handled && previousCommand) previousCommand(sender);
  };
  qApp->installEventFilter(new ShortcutRefresh(window, rules));
}

}  // namespace ostrel
