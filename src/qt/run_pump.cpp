#include "qt/run_pump.h"

#include <QCoreApplication>
#include <QEvent>

namespace ostrel {

QtRunPump::QtRunPump() { QCoreApplication::instance()->installEventFilter(this); }

QtRunPump::~QtRunPump() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool QtRunPump::ProcessPendingEvents() {
  // Everything waiting is delivered now, input included, so that the filter
  // drops the input instead of leaving it queued for after the run.
  const bool outer = waiting_;
  waiting_ = true;
  // Installed again so that it comes first: a filter installed later (the
  // shortcut preparation) would otherwise act on the input before it is
  // dropped.
  QCoreApplication::instance()->installEventFilter(this);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  waiting_ = outer;
  return !quitting_;
}

bool QtRunPump::IsUserInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

bool QtRunPump::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) quitting_ = true;
  if (waiting_ && IsUserInput(*event)) {
    // A refused close keeps the window; an accepted one would let the
    // window system think it went.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ostrel
