// The real Setup dialog over its rules, offscreen, opened from a started
// program on a two-site store: its pages and frame, every way of leaving
// it, the page memory's focus, F1, the Undo item, and the journey of adding
// an FTP ID on the FTP ID page.
#include "qt/setup_dialog.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/help_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_grid.h"
#include "qt/qt_text.h"
#include "started_program.h"
#include "store/ini_file.h"
#include "support/fresh_dirs.h"
#include "support/memory_controls.h"
#include "support/temp_dir.h"
#include "ui/help/help_map.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/setup_rules.h"
#include "util/clock.h"
#include "when_modal.h"

namespace ostrel {
namespace {

// The window system's activation reaches the application a little after
// the window's own; the focus is in the dialog only then.
bool Activated(QWidget& w) {
  return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; });
}

class SetupDialogTest : public test::StartedProgram {
 protected:
  void SetUp() override {
    StartOn(
        "[Addr]\nSite A=a.example.org\nSite B=b.example.org\n"
        "[FtpUserID]\nSite A=alice\nSite B=bob\n[Password]\nSite A=pa\nSite B=pb\n"
        "[Scripts]\nDaily|DownLoadSite A=2\nWeekly|DownLoadSite B=1\n"
        "[Daily|DownLoadSite A]\nget report.txt=1\n[Weekly|DownLoadSite B]\nget week.txt=1\n");
  }

  // Opens the dialog on the page memory given, runs act once it is up, and
  // returns how it ended. A dialog that act left open is cancelled, so that
  // a failing check cannot hang the test.
  SetupOutcome OpenSetup(const std::string& pageMemory,
                         const std::function<void(SetupRules&, TTabbedNotebookDlg&)>& act) {
    rules->Jobs().Store().WriteString("Options", "SetUpPage", pageMemory);
    MainSetupHost host(*rules);
    SetupRules setup(pageMemory, host, dialogs, &help);
    test::WhenModal<TTabbedNotebookDlg>([&](TTabbedNotebookDlg& d) {
      EXPECT_TRUE(Activated(d));
      act(setup, d);
      QTimer::singleShot(0, &d, [&d] {
        if (d.isVisible()) d.reject();
      });
    });
    rules->Handle([&] { dialogs.OpenSetupDialog(setup); });
    // As the main window's Setup command does once the dialog is gone.
    rules->Selection().Edit().setupLoaded = false;
    return setup.Outcome();
  }

  static void ShowPage(TTabbedNotebookDlg& d, int page) {
    QTabBar* bar = d.findChild<QTabWidget*>("TabbedNotebook1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  }
};

TEST_F(SetupDialogTest, FivePagesWithTheirCaptionsInAFixedFrame) {
  std::vector<std::string> captions;
  std::string title;
  QSize size, min, max;
  OpenSetup("0,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    auto* tabs = d.findChild<QTabWidget*>("TabbedNotebook1");
    for (int i = 0; i < tabs->count(); ++i) captions.push_back(FromQ(tabs->tabText(i)));
    title = FromQ(d.windowTitle());
    size = d.size();
    min = d.minimumSize();
    max = d.maximumSize();
    QTest::mouseClick(d.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  });
  EXPECT_EQ((std::vector<std::string>{"Script Detail", "Script Open/Close", "FTP  ID", "Alias",
                                      "Options"}),
            captions);
  EXPECT_EQ(FromQ(window.windowTitle()) + " Setup", title);
  EXPECT_EQ(QSize(632, 399), size);
  EXPECT_EQ(min, max) << "not resizable";
}

void WindowManagerClose(QWidget& w) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QApplication::instance()->notify(w.windowHandle(), &close);
}

TEST_F(SetupDialogTest, EveryWayOutButOkEndsCancelledAndClosed) {
  struct Way {
    const char* name;
    const char* pageMemory;
    std::function<void(TTabbedNotebookDlg&)> leave;
  };
  const Way ways[] = {
      {"Cancel button", "0,0",
       [](TTabbedNotebookDlg& d) {
         QTest::mouseClick(d.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
       }},
      {"Escape in a memo", "1,0",
       [](TTabbedNotebookDlg& d) {
         QTest::keyClick(d.findChild<QPlainTextEdit*>("MemoOpening"), Qt::Key_Escape);
       }},
      {"Escape in the grid's editor", "2,0",
       [](TTabbedNotebookDlg& d) {
         QTest::keyClick(d.findChild<GridWidget*>("StringGridTcp")->Editor(), Qt::Key_Escape);
       }},
      {"close box", "0,0", [](TTabbedNotebookDlg& d) { WindowManagerClose(d); }},
      {"the rules' own close", "0,0", [](TTabbedNotebookDlg& d) { d.Form().Close(); }},
  };
  for (const Way& way : ways) {
    bool visibleAfter = true;
    const SetupOutcome outcome = OpenSetup(way.pageMemory, [&](SetupRules&, auto& d) {
      way.leave(d);
      visibleAfter = d.isVisible();
    });
    EXPECT_EQ(SetupOutcome::Cancelled, outcome) << way.name;
    EXPECT_FALSE(visibleAfter) << way.name << ": closed at once";
    TIniFile store(StoreFile());
    EXPECT_EQ(std::to_string(way.pageMemory[0] - '0') + ",0",
              store.ReadString("Options", "SetUpPage", ""))
        << way.name << ": the close handler ran";
  }
}

// When the close handler refuses (the Script Detail page refused OK), the
// dialog stays open on that page with the focus on the FTP ID box; the next
// attempt closes it.
TEST_F(SetupDialogTest, RefusedCloseKeepsTheDialogOpenOnScriptDetail) {
  bool openAfterFirst = false, openAfterSecond = true;
  int pageAfterFirst = -1;
  std::string focusAfterFirst;
  OpenSetup("3,0", [&](SetupRules& setup, TTabbedNotebookDlg& d) {
    // A blank FTP ID left on the Script Detail page: OK says so, and the
    // close it then asks for is refused.
    d.ComboBoxSuFtp().SetItemIndex(-1);
    d.ComboBoxSuFtp().SetText("");
    setup.Context().marks.setupFtpId = ChangeMark::Changed;
    test::WhenModal<QMessageBox>([](QMessageBox& box) { box.accept(); });
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    // The message box gone, the window system gives the dialog the keyboard
    // back (offscreen, the test does).
    d.activateWindow();
    EXPECT_TRUE(Activated(d));
    openAfterFirst = d.isVisible();
    pageAfterFirst = d.TabbedNotebook1().ActivePage();
    focusAfterFirst = d.FocusedControl();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    openAfterSecond = d.isVisible();
  });
  EXPECT_TRUE(openAfterFirst);
  EXPECT_EQ(pgScriptDetail, pageAfterFirst);
  EXPECT_EQ("ComboBoxSuFtp", focusAfterFirst);
  EXPECT_FALSE(openAfterSecond);
}

// The help says a run time-out that is no whole number of seconds is refused
// when the box is left: Tab out of it brings the message and the saved value
// back. Typed and then OK (here by Enter), it keeps Setup open on the box,
// with nothing saved of the other changes.
TEST_F(SetupDialogTest, ARunTimeOutThatIsNoNumberIsRefusedWhereTheHelpSays) {
  std::vector<std::string> said;
  const auto answerNextMessage = [&said] {
    test::WhenModal<QMessageBox>([&said](QMessageBox& box) {
      said.push_back(FromQ(box.text()));
      box.accept();
    });
  };
  std::string textAfterTab, focusAfterTab, focusAfterOk;
  bool openAfterOk = false;
  int pageAfterOk = -1;
  size_t saidAfterTab = 0;
  const SetupOutcome outcome = OpenSetup("4,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    auto* box = d.findChild<QLineEdit*>("EditRunTimeOut");
    ASSERT_NE(nullptr, box);
    box->setFocus();
    QTest::keyClicks(box, "abc");
    answerNextMessage();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !said.empty(); }, 30000));
    saidAfterTab = said.size();
    textAfterTab = FromQ(box->text());
    // The dialog's own focus: offscreen, the closed message box does not
    // give the window back its activation.
    focusAfterTab = d.focusWidget() ? FromQ(d.focusWidget()->objectName()) : "";

    d.findChild<QCheckBox*>("CheckBoxDeleteScript")->click();
    // The message box gone, the window system gives the dialog the keyboard back.
    d.activateWindow();
    EXPECT_TRUE(Activated(d));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "2s");
    answerNextMessage();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return said.size() > saidAfterTab; }, 30000))
        << "focus " << d.FocusedControl() << ", box " << FromQ(box->text()) << ", visible "
        << d.isVisible();
    openAfterOk = d.isVisible();
    pageAfterOk = d.TabbedNotebook1().ActivePage();
    focusAfterOk = d.focusWidget() ? FromQ(d.focusWidget()->objectName()) : "";
  });
  ASSERT_EQ(2u, said.size());
  EXPECT_NE(std::string::npos, said[0].find("whole number of seconds")) << said[0];
  EXPECT_EQ(1u, saidAfterTab);
  EXPECT_EQ("", textAfterTab) << "the saved value (none) is back";
  EXPECT_EQ("EditRunTimeOut", focusAfterTab);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(pgOptions, pageAfterOk);
  EXPECT_EQ("EditRunTimeOut", focusAfterOk);
  EXPECT_EQ(SetupOutcome::Cancelled, outcome);
  TIniFile store(tmp.File("prog/ostrel.ini"));
  EXPECT_EQ("1", store.ReadString("Options", "DeleteScript", "")) << "nothing saved half-way";
  EXPECT_EQ("<none>", store.ReadString("Options", "RunTimeOut", "<none>"));
}

// The transfer options sit on the Options page, show what the store holds,
// and what is changed there (typed, clicked) reaches the store on OK.
TEST_F(SetupDialogTest, TheTransferOptionsLoadAndSave) {
  TIniFile& live = rules->Jobs().Store();
  live.WriteString("Options", "ConnectRetries", "2");
  live.WriteString("Options", "UploadTempName", "1");
  live.Flush();
  std::string retriesShown, delayShown;
  bool verifyShown = false, tempShown = false;
  const SetupOutcome outcome = OpenSetup("4,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    auto* retries = d.findChild<QLineEdit*>("EditConnectRetries");
    auto* delay = d.findChild<QLineEdit*>("EditConnectRetryDelay");
    auto* verify = d.findChild<QCheckBox*>("CheckBoxVerifySize");
    auto* temp = d.findChild<QCheckBox*>("CheckBoxUploadTempName");
    ASSERT_TRUE(retries && delay && verify && temp);
    retriesShown = FromQ(retries->text());
    delayShown = FromQ(delay->text());
    verifyShown = verify->isChecked();
    tempShown = temp->isChecked();
    retries->setFocus();
    retries->selectAll();
    QTest::keyClicks(retries, "4");
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, "3");
    verify->click();
    temp->click();
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  EXPECT_EQ("2", retriesShown);
  EXPECT_EQ("10", delayShown) << "the default, shown";
  EXPECT_TRUE(verifyShown) << "on unless the store turns it off";
  EXPECT_TRUE(tempShown);
  EXPECT_EQ(SetupOutcome::Accepted, outcome);
  TIniFile store(tmp.File("prog/ostrel.ini"));
  EXPECT_EQ("4", store.ReadString("Options", "ConnectRetries", ""));
  EXPECT_EQ("3", store.ReadString("Options", "ConnectRetryDelay", ""));
  EXPECT_EQ("0", store.ReadString("Options", "VerifySize", ""));
  EXPECT_EQ("0", store.ReadString("Options", "UploadTempName", ""));
}

TEST_F(SetupDialogTest, PageMemoryChoosesThePageAndTheFocusedControl) {
  struct Case {
    const char* memory;
    int page;
    const char* control;
  };
  // The dialog is not yet the active window as it loads; what loads only
  // for the active dialog must load all the same.
  std::string detailLines;
  OpenSetup("0,3",
            [&](SetupRules&, TTabbedNotebookDlg& d) { detailLines = d.MemoFtpCommands().Text(); });
  EXPECT_EQ("get report.txt", detailLines);

  const Case cases[] = {
      {"0,2", pgScriptDetail, "ComboBoxJobName"}, {"1,1", pgOpenClose, "MemoClosing"},
      {"3,0", pgAlias, "StringGridAlias"},        {"4", pgOptions, "EditRunJob"},
      {"4,5", pgOptions, "CheckBoxReadOnly"},
  };
  for (const Case& c : cases) {
    int page = -1;
    std::string focused;
    bool painted = false;
    OpenSetup(c.memory, [&](SetupRules&, TTabbedNotebookDlg& d) {
      page = d.TabbedNotebook1().ActivePage();
      focused = d.FocusedControl();
      painted = d.isVisible();
    });
    EXPECT_TRUE(painted);
    EXPECT_EQ(c.page, page) << c.memory;
    EXPECT_EQ(c.control, focused) << c.memory;
  }
}

// Keyboard-only use: Tab goes down the page as the controls sit, then to
// the buttons, and Shift+Tab comes back the same way.
TEST_F(SetupDialogTest, TabWalksEachPageInOrderThenTheButtons) {
  struct Case {
    const char* memory;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"0,0", {"ComboBoxSuFtp", "ComboBoxJobName", "MemoFtpCommands", "OKBtn", "CancelBtn"}},
      {"1,0", {"MemoOpening", "MemoClosing", "CheckBoxEmptyOpenClose", "OKBtn"}},
      // From the grid's last cell, whose editor has the focus.
      {"2,0", {"StringGridTcp", "CheckBoxShowPasswords", "OKBtn"}},
      {"4,3",
       {"CheckBoxDeleteScript", "CheckBoxAutoExit", "CheckBoxReadOnly", "CheckBoxEditScript",
        "CheckBoxNotifyOnFailure", "CheckBoxPasswordKeyring", "EditRunTimeOut", "EditConnectRetries", "EditConnectRetryDelay", "CheckBoxVerifySize",
        "CheckBoxUploadTempName", "OKBtn"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> forth, back;
    OpenSetup(c.memory, [&](SetupRules&, TTabbedNotebookDlg& d) {
      d.CheckBoxEditScript().SetEnabled(true);
      if (d.TabbedNotebook1().ActivePage() == pgFtpId) {
        d.StringGridTcp().SetRowCount(2);
        d.StringGridTcp().SetCurrent(3, 1);
        d.StringGridTcp().EditCurrent();
      }
      forth.push_back(d.FocusedControl());
      for (size_t i = 1; i < c.order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forth.push_back(d.FocusedControl());
      }
      for (size_t i = 1; i < c.order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.insert(back.begin(), d.FocusedControl());
      }
    });
    EXPECT_EQ(c.order, forth) << c.memory;
    std::vector<std::string> wantBack(c.order.begin(), c.order.end() - 1);
    EXPECT_EQ(wantBack, back) << c.memory;
  }
}

TEST_F(SetupDialogTest, MnemonicsReachTheControlsTheyName) {
  struct Case {
    const char* memory;
    Qt::Key key;
    const char* control;
  };
  const Case cases[] = {
      {"0,0", Qt::Key_J, "ComboBoxJobName"},     {"0,2", Qt::Key_O, "ComboBoxSuFtp"},
      {"0,0", Qt::Key_C, "MemoFtpCommands"},     {"1,0", Qt::Key_C, "MemoClosing"},
      {"1,1", Qt::Key_O, "MemoOpening"},         {"4,1", Qt::Key_E, "EditRunJob"},
      {"4,0", Qt::Key_P, "ComboBoxRunJobParms"}, {"4,0", Qt::Key_T, "EditRunTimeOut"},
      {"4,0", Qt::Key_I, "EditConnectRetries"},  {"4,0", Qt::Key_L, "EditConnectRetryDelay"},
      {"4,0", Qt::Key_Z, "CheckBoxVerifySize"},  {"4,0", Qt::Key_N, "CheckBoxUploadTempName"},
      {"4,0", Qt::Key_F, "CheckBoxNotifyOnFailure"},
      {"2,0", Qt::Key_S, "CheckBoxShowPasswords"},
      {"4,0", Qt::Key_Y, "CheckBoxPasswordKeyring"},
  };
  for (const Case& c : cases) {
    std::string focused;
    OpenSetup(c.memory, [&](SetupRules&, TTabbedNotebookDlg& d) {
      QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
      focused = d.FocusedControl();
    });
    EXPECT_EQ(c.control, focused) << c.memory << " Alt+" << char(c.key);
  }
}

// The Script Detail page's own events reach its rules: a direction click
// lists that direction's jobs (the store has only downloads), and a
// double-click on the FTP ID box leads to the FTP ID grid.
TEST_F(SetupDialogTest, ScriptDetailEventsReachTheirRules) {
  int pageAfterDoubleClick = -1;
  std::string focusAfterDoubleClick;
  int jobsBefore = -1, jobsAfterClick = -1;
  OpenSetup("0,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    jobsBefore = d.ComboBoxJobName().Count();
    QTest::mouseClick(d.findChild<RadioGroupWidget*>("RadioGroupSuUpDown")->Button(0),
                      Qt::LeftButton);
    jobsAfterClick = d.ComboBoxJobName().Count();
    QLineEdit* ftp = d.findChild<QComboBox*>("ComboBoxSuFtp")->lineEdit();
    QTest::mouseDClick(ftp, Qt::LeftButton);
    pageAfterDoubleClick = d.TabbedNotebook1().ActivePage();
    focusAfterDoubleClick = d.FocusedControl();
  });
  EXPECT_EQ(1, jobsBefore) << "Site A's download";
  EXPECT_EQ(0, jobsAfterClick) << "no uploads";
  EXPECT_EQ(pgFtpId, pageAfterDoubleClick);
  EXPECT_EQ("StringGridTcp", focusAfterDoubleClick);
}

TEST_F(SetupDialogTest, F1ShowsTheFocusedControlsTopicAndHelpTheContents) {
  OpenSetup("1,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    QTest::keyClick(d.findChild<QPlainTextEdit*>("MemoOpening"), Qt::Key_F1);
    ShowPage(d, pgAlias);
    QTest::keyClick(d.findChild<GridWidget*>("StringGridAlias")->Editor(), Qt::Key_F1);
    QTest::mouseClick(d.findChild<QPushButton*>("HelpBtn"), Qt::LeftButton);
  });
  EXPECT_EQ((std::vector<std::string>{"topic 87", "topic 91", "contents"}), help.shown);
}

TEST_F(SetupDialogTest, FtpIdPasswordsShowAsBulletsUntilShowPasswordsIsChecked) {
  QString hidden, shown, hiddenAgain;
  OpenSetup("2,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    ShowPage(d, pgFtpId);
    auto* grid = d.findChild<GridWidget*>("StringGridTcp");
    auto* box = d.findChild<QCheckBox*>("CheckBoxShowPasswords");
    const auto drawn = [grid] { return grid->model()->index(0, 3).data().toString(); };
    hidden = drawn();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    shown = drawn();
    QTest::keyClick(box, Qt::Key_F1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    hiddenAgain = drawn();
  });
  EXPECT_EQ(hidden, QString(6, QChar(0x25CF)));
  EXPECT_EQ(shown, QStringLiteral("pa"));
  EXPECT_EQ(hiddenAgain, hidden);
  EXPECT_EQ((std::vector<std::string>{"topic 160"}), help.shown);
}

TEST_F(SetupDialogTest, UndoFollowsTheUsersTypingInAMemo) {
  bool afterEnter = true, afterTyping = false;
  OpenSetup("0,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    window.EditMenuUndo().SetEnabled(true);
    ShowPage(d, pgOpenClose);
    auto* memo = d.findChild<QPlainTextEdit*>("MemoClosing");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    afterEnter = window.EditMenuUndo().Enabled();
    QTest::keyClicks(memo, QStringLiteral("bye"));
    afterTyping = window.EditMenuUndo().Enabled();
  });
  EXPECT_FALSE(afterEnter) << "entering a memo disables Undo";
  EXPECT_TRUE(afterTyping) << "typing in it enables Undo";
}

// The whole way: Setup from the main window, a new FTP ID typed into the
// grid's blank row, Tab, OK. The store on disk holds it with its first job,
// and the main window offers it.
TEST_F(SetupDialogTest, NewFtpIdTypedIntoTheGridReachesTheStoreAndTheMainWindow) {
  test::WhenModal<TTabbedNotebookDlg>([](TTabbedNotebookDlg& d) {
    EXPECT_TRUE(Activated(d));
    ShowPage(d, pgFtpId);
    auto* grid = d.findChild<GridWidget*>("StringGridTcp");
    const int blank = grid->rowCount() - 1;
    if (blank >= 0) {
      const QRect cell = grid->visualRect(grid->model()->index(blank, 0));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::keyClicks(grid->Editor(), QStringLiteral("Site C"));
      QTest::keyClick(grid->Editor(), Qt::Key_Tab);
      QTest::keyClicks(grid->Editor(), QStringLiteral("c.example.org"));
      QTest::keyClick(grid->Editor(), Qt::Key_Tab);
    }
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    QTimer::singleShot(0, &d, [&d] {
      if (d.isVisible()) d.reject();
    });
  });
  QTest::mouseClick(window.findChild<QPushButton*>("BitBtnSetup"), Qt::LeftButton);

  TIniFile store(StoreFile());
  EXPECT_EQ("c.example.org", store.ReadString("Addr", "Site C", ""));
  const std::vector<std::string> jobs = store.ReadSection("Scripts");
  EXPECT_TRUE(std::any_of(jobs.begin(), jobs.end(), [](const std::string& key) {
    return key.ends_with("LoadSite C");
  })) << "its first job";
  auto* ftp = window.findChild<QComboBox*>("ComboBoxFtp");
  EXPECT_GE(ftp->findText(QStringLiteral("Site C")), 0) << "the main window lists it";
}

// Help opened from the modal dialog is usable beside it: the mouse reaches
// its buttons and links while the dialog stays open, Escape closes it and
// not the dialog, and it outlives the dialog.
TEST_F(SetupDialogTest, HelpOpenedFromTheDialogIsUsableWhileTheDialogStaysOpen) {
  LazyHelpWindow realHelp;
  rules->Jobs().Store().WriteString("Options", "SetUpPage", "1,0");
  MainSetupHost host(*rules);
  SetupRules setup("1,0", host, dialogs, &realHelp);
  bool f1Opened = false, clicked = false, linkFollowed = false, escaped = false,
       dialogStayed = false;
  test::WhenModal<TTabbedNotebookDlg>([&](TTabbedNotebookDlg& d) {
    EXPECT_TRUE(Activated(d));
    QTest::keyClick(d.findChild<QPlainTextEdit*>("MemoOpening"), Qt::Key_F1);
    HelpWindow* h = realHelp.Made();
    f1Opened = h && QTest::qWaitFor([h] { return h->isVisible(); });
    if (f1Opened) {
      QTest::mouseClick(h->findChild<QPushButton*>("ButtonIndex"), Qt::LeftButton);
      clicked = h->CurrentPage() == kHelpIndexPage;
      auto* text = h->findChild<QTextBrowser*>("HelpText");
      // The first link of the index, clicked where it shows.
      QTextCursor link(text->document());
      while (!link.atEnd() && !link.charFormat().isAnchor())
        link.movePosition(QTextCursor::NextCharacter);
      link.movePosition(QTextCursor::NextCharacter);
      const QPoint at = text->cursorRect(link).center();
      const std::string before = h->CurrentPage();
      QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, at);
      linkFollowed = QTest::qWaitFor([&] { return h->CurrentPage() != before; });
      h->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor([h] { return QApplication::activeWindow() == h; }));
      QTest::keyClick(text, Qt::Key_Escape);
      escaped = QTest::qWaitFor([h] { return !h->isVisible(); });
      dialogStayed = d.isVisible();
    }
    QTest::mouseClick(d.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  });
  rules->Handle([&] { dialogs.OpenSetupDialog(setup); });
  rules->Selection().Edit().setupLoaded = false;

  EXPECT_TRUE(f1Opened);
  EXPECT_TRUE(clicked) << "the Index button took the click";
  EXPECT_TRUE(linkFollowed) << "a link took the click";
  EXPECT_TRUE(escaped) << "Escape closed the help";
  EXPECT_TRUE(dialogStayed) << "and left the dialog open";
  ASSERT_NE(realHelp.Made(), nullptr) << "the help window outlives the dialog";
  realHelp.ShowContents();
  EXPECT_TRUE(realHelp.Made()->isVisible());
  EXPECT_EQ(realHelp.Made()->parentWidget(), nullptr);
  realHelp.Made()->close();
}

// Alt with a letter presses the button or opens the control it names; one
// that nothing answers types nothing into the field with the focus.
TEST_F(SetupDialogTest, AltLettersPressButtonsAndNeverTypeIntoAField) {
  std::string typedRunJob, typedUseIni;
  OpenSetup("4,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    auto* runJob = d.findChild<QLineEdit*>("EditRunJob");
    runJob->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([runJob] { return runJob->hasFocus(); }));
    const QString before = runJob->text();
    QTest::keyClick(runJob, Qt::Key_Q, Qt::AltModifier);  // nothing
    QTest::keyClick(runJob, Qt::Key_7, Qt::AltModifier);
    typedRunJob = FromQ(runJob->text().mid(before.size()));
    auto* useIni = d.findChild<QLineEdit*>("EditUseINI");
    QTest::keyClick(runJob, Qt::Key_U, Qt::AltModifier);  // the label's letter
    EXPECT_TRUE(useIni->hasFocus());
    const QString iniBefore = useIni->text();
    QTest::keyClick(useIni, Qt::Key_K, Qt::AltModifier);
    QTest::keyClick(useIni, Qt::Key_H, Qt::AltModifier);  // Help, pressed as a click shows
    EXPECT_TRUE(QTest::qWaitFor([this] { return !help.shown.empty(); }));
    typedUseIni = FromQ(useIni->text().mid(iniBefore.size()));
  });
  EXPECT_EQ("", typedRunJob);
  EXPECT_EQ("", typedUseIni);
  EXPECT_EQ(std::vector<std::string>{"contents"}, help.shown) << "Alt+H pressed Help";
}

// On every page of the dialog, each button has a letter of its own (OK and
// Cancel have Enter and Escape), and no two controls shown share one.
class SetupDialogButtons : public SetupDialogTest {};

TEST_F(SetupDialogButtons, EveryButtonHasAMnemonicOfItsOwnOnItsPage) {
  MainSetupHost host(*rules);
  SetupRules setup("0,0", host, dialogs, &help);
  TTabbedNotebookDlg d(setup);
  d.show();
  auto* tabs = d.findChild<QTabWidget*>("TabbedNotebook1");
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    SCOPED_TRACE(FromQ(tabs->tabText(page)));
    std::map<QKeySequence, std::string> letters;
    auto take = [&](const QString& text, const QWidget* w) {
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (key.isEmpty()) return false;
      auto [it, fresh] = letters.emplace(key, FromQ(text));
      EXPECT_TRUE(fresh) << FromQ(text) << " and " << it->second << " share "
                         << FromQ(key.toString()) << " (" << FromQ(w->objectName()) << ")";
      return true;
    };
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || b->text().isEmpty()) continue;
      const bool has = take(b->text(), b);
      if (b->text() != "OK" && b->text() != "Cancel") {
        EXPECT_TRUE(has) << FromQ(b->text()) << " has no letter";
      }
    }
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->isVisible() && l->buddy()) take(l->text(), l);
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
      if (g->isVisible()) take(g->title(), g);
  }
}

// The Alias page's example is a Linux one: a folder as the value, and the
// translated line is the alias line with that value put in its place.
class SetupAliasPage : public SetupDialogTest {};

TEST_F(SetupAliasPage, TheExampleIsALinuxPathPutInAsTheScriptWouldBe) {
  MainSetupHost host(*rules);
  SetupRules setup("3,0", host, dialogs, &help);
  TTabbedNotebookDlg d(setup);
  QWidget* page = d.findChild<QTabWidget*>("TabbedNotebook1")->widget(3);
  std::string value, aliasLine, translated, all;
  for (QLabel* l : page->findChildren<QLabel*>()) {
    const std::string text = FromQ(l->text());
    all += text + "\n";
    if (auto at = text.find("Replacement value="); at != std::string::npos) {
      at += std::string("Replacement value=").size();
      value = text.substr(at, text.find(' ', at) - at);
    } else if (text.find("<MyPath>") != std::string::npos) {
      aliasLine = text;
    } else if (text.rfind("\"", 0) == 0) {
      translated = text;
    }
  }
  ASSERT_FALSE(value.empty()) << all;
  EXPECT_EQ('/', value.front()) << value;
  EXPECT_EQ(std::string::npos, all.find('\\')) << all;
  EXPECT_EQ(std::string::npos, all.find("C:")) << all;
  ASSERT_FALSE(aliasLine.empty()) << all;
  std::string expected = aliasLine;
  expected.replace(expected.find("<MyPath>"), 8, value);
  EXPECT_EQ(expected, translated);
}

// The FTP ID page's line under the grid and Forget, by keyboard: Forget
// sits between the grid and OK in the Tab order, Alt+F presses it, Yes in the question forgets
// that FTP ID's certificate only, at once, and Cancel does not bring it back.
TEST_F(SetupDialogTest, ForgetOnTheFtpIdPageForgetsTheRowsCertificateAtOnce) {
  rules->Jobs().Store().WriteString("Certificate pins", "Site A", "AA:11");
  rules->Jobs().Store().WriteString("Certificate pins", "Site B", "BB:22");
  std::string before, after, tabbedTo, question;
  bool enabledAfter = true;
  OpenSetup("2,0", [&](SetupRules&, TTabbedNotebookDlg& d) {
    auto* line = d.findChild<QLabel*>("LabelTrustedPin");
    ASSERT_NE(nullptr, line);
    d.StringGridTcp().SetCurrent(1, 1);
    d.StringGridTcp().EditCurrent();
    before = FromQ(line->text());
    // Forget sits between the grid and OK.
    d.findChild<QPushButton*>("OKBtn")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    tabbedTo = d.FocusedControl();
    test::WhenModal<QMessageBox>([&question](QMessageBox& box) {
      question = FromQ(box.text());
      for (QAbstractButton* b : box.buttons())
        if (b->text().remove('&') == QStringLiteral("Yes")) b->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !question.empty(); }, 30000));
    after = FromQ(line->text());
    enabledAfter = d.findChild<QPushButton*>("BitBtnForgetPin")->isEnabled();
    QTest::mouseClick(d.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  });
  EXPECT_EQ("Trusted certificate (SHA-256):\nAA:11", before);
  EXPECT_EQ("BitBtnForgetPin", tabbedTo);
  EXPECT_NE(std::string::npos, question.find("Site A"));
  EXPECT_NE(std::string::npos,
            question.find("The next run will show the server's certificate again"));
  EXPECT_EQ("Nothing trusted for this FTP ID yet.", after);
  EXPECT_FALSE(enabledAfter);
  TIniFile onDisk(StoreFile());
  EXPECT_EQ(std::vector<std::string>({"Site B"}), onDisk.ReadSection("Certificate pins"));
}

}  // namespace
}  // namespace ostrel
