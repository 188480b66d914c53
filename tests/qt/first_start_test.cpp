// The real main window driven by its rules, offscreen: a first start on an
// empty store, and the window's placement kept across starts, however the
// window was closed.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "store/ini_file.h"
#include "support/fresh_dirs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

namespace ostrel {
namespace {

// Each test gets a fresh temporary folder and program paths, and every Start in one test uses the
// same paths, so a later start reads the store an earlier one wrote.
class FirstStart : public ::testing::Test {
 protected:
  test::TempDir tmp;
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  ProgramPaths paths;

  // SetUp runs before every test, so each test begins on an empty store.
  void SetUp() override { paths = test::FreshProgramPaths(tmp); }

  // Members are destroyed in reverse order, so the controller and the rules, which hold references
  // to the window, go before the window does.
  struct Program {
    TFormMain window;
    std::unique_ptr<FormMainRules> rules;
    std::unique_ptr<AppController> controller;
  };

  // Builds one program run: the rules first, then the controller over the same window and rules,
  // and only then FormCreate, which sets up the window and, on an empty store, writes the sample
  // entries the first test reads back.
  std::unique_ptr<Program> Start() {
    auto p = std::make_unique<Program>();
    FormMainRules::Environment env;
    env.paths = paths;
    p->rules = std::make_unique<FormMainRules>(p->window, dialogs, clock, screen, env);
    p->controller = std::make_unique<AppController>(p->window, *p->rules);
    p->rules->FormCreate({});
    return p;
  }
};

TEST_F(FirstStart, EmptyStoreOpensOnTheSampleJob) {
  auto p = Start();
  auto* ftp = p->window.findChild<QComboBox*>("ComboBoxFtp");
  auto* jobs = p->window.findChild<QListWidget*>("ListBoxJobName");
  ASSERT_TRUE(ftp && jobs);
  EXPECT_EQ("Debian archive", FromQ(ftp->currentText()));
  EXPECT_EQ(4, ftp->count());
  EXPECT_EQ(1, p->window.RadioGroupUpDown().ItemIndex()) << "Download";
  EXPECT_EQ("T&o PC from:", p->window.LabelFtp().Caption());
  ASSERT_EQ(2, jobs->count());
  std::vector<std::string> selected;
  for (auto* item : jobs->selectedItems()) selected.push_back(FromQ(item->text()));
  EXPECT_EQ(std::vector<std::string>{"Debian index"}, selected);
  EXPECT_EQ("Ostrel", FromQ(p->window.windowTitle()));

  // The sections were written during FormCreate; their sizes count the entries the first start put
  // into the empty store.
  TIniFile store(tmp.File("prog/ostrel.ini"));
  EXPECT_EQ(7u, store.ReadSection("Alias").size());
  EXPECT_EQ(4u, store.ReadSection("Addr").size());
  EXPECT_EQ(6u, store.ReadSection("Scripts").size());
  // The default "" keeps a missing key from passing as "2".
  EXPECT_EQ("2", store.ReadString("Scripts", "Debian index|DownLoadDebian archive", ""));
}

// What the window system delivers for the close box or Alt+F4: a
// spontaneous close event to the window's platform window.
void WindowManagerClose(QWidget& window) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  // Sent to the platform window rather than the widget, the event takes the same route into the
  // widget's close handling as a real close box; windowHandle() is set only once the window has
  // been shown, which the caller does first.
  QApplication::instance()->notify(window.windowHandle(), &close);
}

TEST_F(FirstStart, EveryWayOfClosingKeepsThePlacement) {
  struct Way {
    const char* name;
    std::function<void(Program&)> close;
  } ways[] = {
      {"Exit", [](Program& p) { p.rules->BitBtnCancelClick(); }},
      {"Escape", [](Program& p) { QTest::keyClick(&p.window, Qt::Key_Escape); }},
      {"close box or Alt+F4", [](Program& p) { WindowManagerClose(p.window); }},
  };
  int left = 30;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way stores a different left (37, 44, 51), so a placement left over from the way before
    // cannot pass for this one.
    left += 7;
    {
      // The block ends this program before the store is read, so the file holds what it saved on
      // close and the next Start begins from the file alone.
      auto p = Start();
      p->window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&p->window));
      // Width and height are 1 because the main window keeps its designed size; only left and top
      // are checked.
      p->window.Form().SetBounds({left, 41, 1, 1});
      way.close(*p);
      EXPECT_TRUE(QTest::qWaitFor([&p] { return !p->window.isVisible(); }))
          << "the window stays open";
    }
    TIniFile store(tmp.File("prog/ostrel.ini"));
    const std::string saved = store.ReadString("Options", "MainForm", "ERROR");
    // The saved text starts with top, then left: for left 37 it reads "41,37,". The six-character
    // prefix fits because every left here has two digits.
    EXPECT_EQ("41," + std::to_string(left) + ",", saved.substr(0, 6));
    // A second start must put the window back where the closed one was.
    auto p = Start();
    EXPECT_EQ(left, p->window.Form().Bounds().left);
    EXPECT_EQ(41, p->window.Form().Bounds().top);
  }
}

}  // namespace
}  // namespace ostrel
