#include "qt/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

namespace ostrel {
namespace {

// An open menu is a window of its own, out of reach of the window's F1
// shortcut: F1 there shows the highlighted item's topic (the menu's own when
// none is highlighted). The menu closes first, so that the help window can
// take the keyboard and the mouse.
class MenuHelpKey : public QObject {
 public:
  MenuHelpKey(QWidget* window, std::function<void(int)> show)
      : QObject(window), show_(std::move(show)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return QObject::eventFilter(watched, event);
    const QAction* item = menu->activeAction();
    int context = item ? item->property("helpContext").toInt() : 0;
    if (!context) context = HelpContextOf(menu);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (show_) show_(context);
    return true;
  }

 private:
  std::function<void(int)> show_;
};

}  // namespace

int HelpContextOf(const QWidget* widget) {
  for (const QObject* o = widget; o; o = o->parent()) {
    const int context = o->property("helpContext").toInt();
    if (context) return context;
  }
  return 0;
}

void InstallHelpKey(QWidget* window, std::function<void(int helpContext)> show) {
  auto* menus = new MenuHelpKey(window, show);
  for (QMenu* menu : window->findChildren<QMenu*>()) menu->installEventFilter(menus);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window, show = std::move(show)] {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) focus = window;
    if (show) show(HelpContextOf(focus));
  });
}

}  // namespace ostrel
