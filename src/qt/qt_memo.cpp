#include "qt/qt_memo.h"

#include <QTextCursor>

#include "qt/qt_text.h"

namespace ostrel {

std::string QtMemo::Text() const { return FromQ(w_->toPlainText()); }

void QtMemo::SetText(const std::string& text) {
  w_->setPlainText(ToQ(text));
  w_->document()->setModified(false);
}

// A selection spanning lines comes back with U+2029 where the lines break.
std::string QtMemo::SelectedText() const {
  QString s = w_->textCursor().selectedText();
  s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return FromQ(s);
}

void QtMemo::DeleteSelection() {
  QTextCursor c = w_->textCursor();
  if (c.hasSelection())
    c.removeSelectedText();
  else
    c.deleteChar();
  w_->setTextCursor(c);
}

}  // namespace ostrel
