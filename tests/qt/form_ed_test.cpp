// The script viewer's window wired to its rules: what it shows, and that
// Run, Cancel and Escape reach the script file and the store as the rules say.
#include "qt/form_ed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "store/ini_file.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "ui/viewer/view_script.h"
#include "when_modal.h"

namespace ostrel {
namespace {

using test::WhenModal;

// Ends in a line break; the viewer shows the text without the last one, and Run writes it back.
constexpr const char* kScript = "open ftp.example.com\nanonymous\nput a.txt\nquit\n";

// Each test writes the script and opens the store in its own temporary folder.
class ViewerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("ostrel.spt", kScript);
    // The session owns the store and the request only points at it; members are destroyed in
    // reverse order, so the request goes first, then the session, then the folder.
    state.store = std::make_unique<TIniFile>(dir.File("ostrel.ini"));
    request.scriptFile = dir.File("ostrel.spt");
    request.mainCaption = "Ostrel";
    request.store = state.store.get();
    request.state = &state;
  }
  test::TempDir dir;
  Session state;
  ViewScriptRequest request;
  QtDialogs dialogs;
};

// Renders a menu as text, one entry per action: separators as "-", a shortcut after a space, and "
// (hidden)" for an action not visible, e.g. "Cu&t Ctrl+X".
std::vector<std::string> MenuTexts(QMenu* menu) {
  std::vector<std::string> texts;
  for (QAction* a : menu->actions()) {
    std::string t = a->isSeparator() ? "-" : FromQ(a->text());
    if (!a->shortcut().isEmpty()) t += " " + FromQ(a->shortcut().toString());
    if (!a->isVisible()) t += " (hidden)";
    texts.push_back(t);
  }
  return texts;
}

TEST_F(ViewerWindow, ShowsTheScriptWithItsMenusAndButtons) {
  bool seen = false;
  // WhenModal is armed before ViewScript is called; the callback works on the open viewer and ends
  // it itself, here with reject, so ViewScript returns Cancel.
  WhenModal<TFormEd>([&](TFormEd& w) {
    seen = true;
    EXPECT_EQ(FromQ(w.windowTitle()), "Ostrel View script \"" + request.scriptFile + "\"");
    EXPECT_EQ(w.property("helpContext").toInt(), 113);
    // Unlike the main window, the viewer offers a maximize button.
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* memo = w.findChild<QPlainTextEdit*>("MemoEditor");
    ASSERT_TRUE(memo);
    EXPECT_EQ(FromQ(memo->toPlainText()), "open ftp.example.com\nanonymous\nput a.txt\nquit");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->textCursor().position(), 0);
    struct {
      const char* name;
      const char* text;
      int help;
    } buttons[] = {
        {"BitBtnRun", "Run", 78}, {"BitBtnCancel", "Cancel", 116}, {"BitBtnHelp", "Help", 113}};
    // left starts at -1 so the first button only sets the reference; each next one must sit 112 to
    // the right of the one before, a 100-wide button plus a 12-pixel gap.
    int left = -1;
    for (const auto& b : buttons) {
      auto* button = w.findChild<QPushButton*>(b.name);
      ASSERT_TRUE(button) << b.name;
      EXPECT_EQ(FromQ(button->text()), b.text);
      EXPECT_EQ(button->property("helpContext").toInt(), b.help);
      EXPECT_EQ(button->width(), 100);
      if (left >= 0) {
        EXPECT_EQ(button->x(), left + 112) << b.name;
      }
      left = button->x();
    }
    EXPECT_TRUE(w.findChild<QPushButton*>("BitBtnRun")->isDefault());
    auto menus = w.findChild<QMenuBar*>()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(MenuTexts(menus[0]->menu()),
              (std::vector<std::string>{"&Save", "&Run", "-", "E&xit"}));
    EXPECT_EQ(
        MenuTexts(menus[1]->menu()),
        (std::vector<std::string>{"&Undo", "-", "Cu&t Ctrl+X", "&Copy Ctrl+C", "&Paste Ctrl+V", "-",
                                  "&Delete... Ctrl+D", "Select All Ctrl+A"}));
    EXPECT_EQ(MenuTexts(menus[2]->menu()),
              (std::vector<std::string>{"&Contents", "&Index", "-", "&About... (hidden)"}));
    w.reject();
  });
  EXPECT_EQ(dialogs.ViewScript(request), ViewResult::Cancel);
  EXPECT_TRUE(seen);
}

TEST_F(ViewerWindow, RunSavesTheEditAndStoresThePlacement) {
  WhenModal<TFormEd>([](TFormEd& w) {
    auto* memo = w.findChild<QPlainTextEdit*>("MemoEditor");
    // Moving to the end and pressing Return before typing puts "bye" on a line of its own after
    // "quit".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("bye"));
    QTest::mouseClick(w.findChild<QPushButton*>("BitBtnRun"), Qt::LeftButton);
  });
  EXPECT_EQ(dialogs.ViewScript(request), ViewResult::Run);
  // Run saves the edited text to the script file, with the last line break restored.
  EXPECT_EQ(dir.Read("ostrel.spt"), "open ftp.example.com\nanonymous\nput a.txt\nquit\nbye\n");
  // The "ERROR" default only shows that the EditForm entry was written, not what it holds.
  EXPECT_NE(TIniFile(dir.File("ostrel.ini")).ReadString("Options", "EditForm", "ERROR"), "ERROR");
}

TEST_F(ViewerWindow, EscapeAndExitDropTheEdit) {
  // The fixture is set up once for all three ways, so each way must leave the file as kScript for
  // the next.
  for (const char* how : {"Escape", "FileMenuExit", "close box"}) {
    SCOPED_TRACE(how);
    WhenModal<TFormEd>([how = std::string(how)](TFormEd& w) {
      // Typing first gives each way an edit to drop.
      QTest::keyClicks(w.findChild<QPlainTextEdit*>("MemoEditor"), QStringLiteral("rm *"));
      if (how == "Escape")
        QTest::keyClick(&w, Qt::Key_Escape);
      else if (how == "FileMenuExit")
        w.findChild<QAction*>("FileMenuExit")->trigger();
      else
        w.close();
    });
    EXPECT_EQ(dialogs.ViewScript(request), ViewResult::Cancel);
    EXPECT_EQ(dir.Read("ostrel.spt"), kScript);
  }
}

TEST_F(ViewerWindow, AWindowMadeTooSmallSpringsBack) {
  QSize after;
  WhenModal<TFormEd>([&after](TFormEd& w) {
    // Asks for a size below the viewer's minimum; processEvents lets the resize and the rule's
    // answer to it run before the size is read.
    w.resize(120, 80);
    QApplication::processEvents();
    after = w.frameGeometry().size();  // the rule works on the outer size
    w.reject();
  });
  dialogs.ViewScript(request);
  // The outer size must come back to at least 344 by 150.
  EXPECT_GE(after.width(), 344);
  EXPECT_GE(after.height(), 150);
}

TEST_F(ViewerWindow, AMissingScriptIsReportedWithoutOpeningTheViewer) {
  // No WhenModal is armed here: the viewer must not open, and the error goes through reportError
  // instead.
  request.scriptFile = dir.File("missing.spt");
  std::string reported;
  request.hooks.reportError = [&](const std::string& text, const std::string&) { reported = text; };
  EXPECT_EQ(dialogs.ViewScript(request), ViewResult::Cancel);
  // rfind from position 0 matches only at the start, so the message must begin with "Unable to
  // read" and the path.
  EXPECT_EQ(reported.rfind("Unable to read " + request.scriptFile, 0), 0u) << reported;
}

}  // namespace
}  // namespace ostrel
