/*
 * Installs one event filter on the application that swallows a key press of Alt, with or without
 * Shift, plus a letter or digit when it is aimed at an editable text field. IsStrayMnemonic makes
 * that choice, and the filter consumes the event by returning true.
 */
#include "qt/alt_key_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ostrel {
namespace {

bool IsTextField(const QObject* o) {
  if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
      qobject_cast<const QAbstractSpinBox*>(o))
    return true;
  // A read-only QTextEdit types nothing, so Alt keys reach it unchanged.
  if (const auto* text = qobject_cast<const QTextEdit*>(o)) return !text->isReadOnly();
  const auto* combo = qobject_cast<const QComboBox*>(o);
  return combo && combo->isEditable();
}

class AltLetterGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::KeyPress &&
           IsStrayMnemonic(watched, *static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

bool IsStrayMnemonic(const QObject* target, const QKeyEvent& key) {
  // Alt alone with the letter (Shift may come along); Ctrl+Alt is AltGr on
  // some keyboards and types characters people need.
  const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  // Keypad and Shift were masked off above, so Alt+Shift+H still counts here, while Ctrl+Alt+H
  // does not.
  if (mods != Qt::AltModifier) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isLetterOrNumber() && IsTextField(target);
}

void GuardAltLetters() {
  QCoreApplication* app = QCoreApplication::instance();
  const QString name = QStringLiteral("AltLetterGuard");
  // Returns without doing anything when no application exists yet or a guard with this name is
  // already a direct child, which keeps repeated calls to a single filter.
  if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* guard = new AltLetterGuard(app);
  guard->setObjectName(name);
  app->installEventFilter(guard);
}

}  // namespace ostrel
