// The message box as a person meets it: caption, icon, button captions, and
// the result of the button pressed.
#include "qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "qt/qt_text.h"
#include "when_modal.h"

namespace ostrel {
namespace {

// Holds what ShowAndAnswer records from the box before acting on it. helpContext stays -1 only
// when no box was seen, since a box without the property reads as 0.
struct Seen {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::vector<std::string> buttons;
  int helpContext = -1;
  int width = 0;
  int titleWidth = 0;  // the caption in a bold title font
};

// Width in pixels of text in the widget's own font made bold; the tests measure a box's caption
// against it.
int BoldWidth(const QWidget& w, const QString& text) {
  QFont font = w.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(text);
}

// Shows request; once the box is up, records it and lets act answer it.
std::uint16_t ShowAndAnswer(const MessageRequest& request, Seen& seen,
                            const std::function<void(QMessageBox&)>& act) {
  // The timer is started before ShowMessage, which does not return until the box closes. Its ticks
  // run inside the box's event loop, every 10 ms, until a box appears or the deadline passes.
  QTimer poll;
  poll.setInterval(10);
  // No box within half a minute: the test fails below, it does not hang.
  const QDeadlineTimer deadline(30000);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Ticks before a QMessageBox becomes the active modal widget are skipped.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (deadline.hasExpired()) poll.stop();
      return;
    }
    // Stopping first makes act run once, even if a tick comes again while the box is closing.
    poll.stop();
    seen.caption = FromQ(box->windowTitle());
    seen.text = FromQ(box->text());
    seen.icon = box->icon();
    seen.helpContext = box->property("helpContext").toInt();
    seen.width = box->width();
    seen.titleWidth = BoldWidth(*box, box->windowTitle());
    for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(FromQ(b->text()));
    // Sorting makes the check independent of button order. '&' sorts before letters, so the list
    // reads "&No", "&Yes", "Cancel".
    std::sort(seen.buttons.begin(), seen.buttons.end());
    act(*box);
  });
  poll.start();
  QtDialogs dialogs;
  return dialogs.ShowMessage(request);
}

// Clicks the button whose text equals caption exactly, '&' mnemonic included. If none matches,
// done(0) closes the box so the test ends, and the wrong result shows the miss.
std::function<void(QMessageBox&)> Click(const char* caption) {
  return [caption](QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
      if (FromQ(b->text()) == caption) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    box.done(0);
  };
}

TEST(QtDialogs, AddOrChangeQuestionShowsAddAndChangeAndAddAnswersYes) {
  MessageRequest r;
  // The '\r' becomes '\n' in the box. Yes and No take the captions "Add" and "Change", while
  // Cancel keeps its own.
  r.text = "Add \"Site B\"  or\rChange \"Site A\" To \"Site B\"";
  r.kind = MsgKind::Confirmation;
  r.buttons = mbYes | mbNo | mbCancel;
  r.helpContext = 73;
  r.caption = "Add or change";
  r.yesCaption = "Add";
  r.noCaption = "Change";
  Seen seen;
  EXPECT_EQ(ShowAndAnswer(r, seen, Click("Add")), mrYes);
  EXPECT_EQ(seen.caption, "Add or change");
  EXPECT_EQ(seen.text, "Add \"Site B\"  or\nChange \"Site A\" To \"Site B\"");
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Add", "Cancel", "Change"}));
  EXPECT_EQ(seen.helpContext, 73);
}

// Both the message box and the input dialog must be at least 64 pixels wider than their caption in
// bold. "Run" checks that a short caption passes too.
TEST(QtDialogs, BoxesAreWideEnoughForTheirTitle) {
  // A window manager cuts a title that does not fit between the title bar's
  // buttons ("Dele... ecord"); short texts made narrow boxes.
  const char* const captions[] = {"Delete the selected job record",
                                  "Enter the remote directory alias value", "Run"};
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    MessageRequest r;
    r.text = "Sure?";
    r.kind = MsgKind::Confirmation;
    r.buttons = mbOK;
    r.caption = caption;
    Seen seen;
    ShowAndAnswer(r, seen, Click("OK"));
    EXPECT_GE(seen.width, seen.titleWidth + 64);

    int inputWidth = 0, inputTitle = 0;
    // Catches the input dialog, records its width and title width, and rejects it so InputBox
    // returns.
    test::WhenModal<QDialog>([&](QDialog& box) {
      inputWidth = box.width();
      inputTitle = BoldWidth(box, box.windowTitle());
      box.reject();
    });
    QtDialogs().InputBox(caption, "Value:", "");
    EXPECT_GE(inputWidth, inputTitle + 64);
  }
}

TEST(QtDialogs, AQuestionDuringARunShowsTheNormalPointer) {
  // A wait cursor set as an override, as during a run, must show as an arrow while the question is
  // up. The override must be back to the wait cursor afterwards, and the test then removes it so
  // nothing is left for later tests.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MessageRequest r;
  r.text = "Add the site?";
  r.buttons = mbYes | mbNo;
  Qt::CursorShape whileShown = Qt::WaitCursor;
  Seen seen;
  ShowAndAnswer(r, seen, [&](QMessageBox& box) {
    whileShown = QApplication::overrideCursor()->shape();
    box.reject();
  });
  EXPECT_EQ(whileShown, Qt::ArrowCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtDialogs, KindsButtonSetsAndResults) {
  struct Case {
    MsgKind kind;
    unsigned buttons;
    const char* press;  // caption clicked; nullptr: Escape
    std::uint16_t result;
    QMessageBox::Icon icon;
    std::vector<std::string> shown;
  };
  // Error, Warning, Information and Confirmation show the Critical, Warning, Information and
  // Question icons. Yes and No carry '&' mnemonics, while OK and Cancel do not.
  const Case cases[] = {
      {MsgKind::Error, mbOK, "OK", mrOk, QMessageBox::Critical, {"OK"}},
      {MsgKind::Warning, mbOK, "OK", mrOk, QMessageBox::Warning, {"OK"}},
      {MsgKind::Information, mbYes | mbNo, "&No", mrNo, QMessageBox::Information, {"&No", "&Yes"}},
      {MsgKind::Information,
       mbOK | mbCancel,
       "Cancel",
       mrCancel,
       QMessageBox::Information,
       {"Cancel", "OK"}},
      {MsgKind::Confirmation, mbYes | mbNo, "&Yes", mrYes, QMessageBox::Question, {"&No", "&Yes"}},
      // Escape answers with Cancel, else No, else OK.
      {MsgKind::Confirmation, mbYes | mbNo, nullptr, mrNo, QMessageBox::Question, {"&No", "&Yes"}},
      {MsgKind::Confirmation,
       mbYes | mbNo | mbCancel,
       nullptr,
       mrCancel,
       QMessageBox::Question,
       {"&No", "&Yes", "Cancel"}},
      {MsgKind::Error, mbOK, nullptr, mrOk, QMessageBox::Critical, {"OK"}},
  };
  for (const Case& c : cases) {
    MessageRequest r;
    r.kind = c.kind;
    r.buttons = c.buttons;
    r.caption = "Title";
    // Every kind turns the '\r' in the text into '\n'.
    r.text = "Line one\rLine two";
    const std::string label =
        std::string(c.press ? c.press : "Escape") + " in " + std::to_string(c.buttons);
    Seen seen;
    // A null press means Escape is sent to the box itself.
    auto act =
        c.press ? Click(c.press) : [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    EXPECT_EQ(ShowAndAnswer(r, seen, act), c.result) << label;
    EXPECT_EQ(seen.icon, c.icon) << label;
    EXPECT_EQ(seen.buttons, c.shown) << label;
    EXPECT_EQ(seen.text, "Line one\nLine two") << label;
  }
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// Each classic "description|patterns" pair becomes "description (patterns)". Its ';' separators
// become spaces and lowercase copies of the patterns are added. A classic "*.*" entry is dropped,
// and one "All files (*)" is always added at the end, even for an empty filter.
TEST(FileFilter, ClassicFiltersMatchBothLetterCasesAndEndWithAllFiles) {
  struct Case {
    const char* classic;
    const char* qt;
  };
  const Case cases[] = {
      {"Executable|*.EXE;*.COM;*.PIF;*.BAT",
       "Executable (*.EXE *.COM *.PIF *.BAT *.exe *.com *.pif *.bat);;All files (*)"},
      {"INI file|*.INI|All files (*.*)|*.*", "INI file (*.INI *.ini);;All files (*)"},
      {"", "All files (*)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.qt, FromQ(QtFileFilter(c.classic))) << c.classic;
}

}  // namespace
}  // namespace ostrel
