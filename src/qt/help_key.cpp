#include "qt/help_key.h"

#include <QApplication>
#include <QShortcut>

namespace ostrel {

int HelpContextOf(const QWidget* widget) {
  for (const QObject* o = widget; o; o = o->parent()) {
    const int context = o->property("helpContext").toInt();
    if (context) return context;
  }
  return 0;
}

void InstallHelpKey(QWidget* window, std::function<void(int helpContext)> show) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window, show = std::move(show)] {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) focus = window;
    if (show) show(HelpContextOf(focus));
  });
}

}  // namespace ostrel
