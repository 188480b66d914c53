#include "qt/entry_mark_icon.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace ostrel {

namespace {

// The theme's names for the marks; a job never run has no standard icon,
// so the drawn ring always stands for it.
const char* ThemeName(EntryMark mark) {
  switch (mark) {
    case EntryMark::Ok:
      return "emblem-default";
    case EntryMark::Failed:
      return "dialog-error";
    default:
      return nullptr;
  }
}

QPixmap Dot(int size, EntryMark mark) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF round(size * 0.2, size * 0.2, size * 0.6, size * 0.6);
  switch (mark) {
    case EntryMark::Ok:
      p.setPen(QPen(QColor(0x1a, 0x7f, 0x37), 1));
      p.setBrush(QColor(0x2e, 0xa0, 0x43));
      break;
    case EntryMark::Failed:
      p.setPen(QPen(QColor(0x9e, 0x1c, 0x1c), 1));
      p.setBrush(QColor(0xd7, 0x3a, 0x3a));
      break;
    default:
      // Hollow: nothing to tell yet.
      p.setPen(QPen(QColor(0x80, 0x80, 0x80), size / 8.0));
      p.setBrush(Qt::NoBrush);
      break;
  }
  p.drawEllipse(round);
  return pixmap;
}

}  // namespace

QIcon DrawnEntryMarkIcon(EntryMark mark) {
  if (mark == EntryMark::None) return {};
  QIcon icon;
  for (int size : {16, 24, 32}) icon.addPixmap(Dot(size, mark));
  return icon;
}

QIcon EntryMarkIcon(EntryMark mark) {
  // Kept to the end of the process: icons must not be destroyed after the
  // application object, as static ones would be.
  static auto* made = new std::array<QIcon, 4>();
  const auto at = static_cast<std::size_t>(mark);
  if (mark == EntryMark::None) return {};
  QIcon& icon = (*made)[at];
  if (icon.isNull()) {
    const char* name = ThemeName(mark);
    icon = name ? QIcon::fromTheme(QString::fromLatin1(name), DrawnEntryMarkIcon(mark))
                : DrawnEntryMarkIcon(mark);
  }
  return icon;
}

}  // namespace ostrel
