/*
 * Gives plain-text access to the system clipboard through QGuiApplication's clipboard, converting
 * between std::string and QString.
 */
#include "qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "qt/qt_text.h"

namespace ostrel {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

bool QtClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // False with no data at all, no text form, or only empty text.
  return data && data->hasText() && !data->text().isEmpty();
}

std::string QtClipboard::Text() const { return FromQ(QGuiApplication::clipboard()->text()); }

void QtClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQ(text));
}

}  // namespace ostrel
