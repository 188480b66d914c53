// The real main window while the FTP program runs: a stand-in program that
// counts its starts and sleeps. Input that a person makes during the run
// (posted from another thread, as the window system queues it) must neither
// start a second run nor be replayed once the run is over, while the window
// keeps handling its other events and the run request still returns only
// after the program has ended.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "support/fresh_dirs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

namespace ostrel {
namespace {

constexpr int kRunMs = 700;

class RunWait : public ::testing::Test {
 protected:
  test::TempDir tmp;
  test::ScriptedDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  std::unique_ptr<FormMainRules> rules;
  std::unique_ptr<AppController> controller;

  void SetUp() override {
    ProgramPaths paths = test::FreshProgramPaths(tmp);
    const std::string program = tmp.File("stand-in-ftp");
    tmp.Write("stand-in-ftp", "#!/bin/sh\necho run >> '" + tmp.File("runs") + "'\nsleep " +
                                  std::to_string(kRunMs / 1000.0) + "\n");
    chmod(program.c_str(), 0755);
    tmp.Write("prog/ostrel.ini", "[Options]\nRunJob=" + program +
                                     "\n[Users]\ndemo=1\n[Addr]\nLocal=127.0.0.1 2121\n"
                                     "[FtpUserID]\nLocal=demo\n[Password]\nLocal=secret\n"
                                     "[Scripts]\nSend|UpLoadLocal=1\n[Send|UpLoadLocal]\n"
                                     "put report.txt=1\n[Alias]\nScriptFile=" +
                                     tmp.File("job.spt") + "\n");
    FormMainRules::Environment env;
    env.paths = paths;
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    controller = std::make_unique<AppController>(window, *rules);
    rules->FormCreate({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  int Runs() const {
    std::string runs;
    if (!test::TempDir::ReadFile(tmp.File("runs"), runs)) return 0;
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
  }

  QPushButton* RunButton() { return window.findChild<QPushButton*>("BitBtnRun"); }
};

// What a person does, as events for their receivers; made on the window
// thread, posted from another one once the run is under way.
using Events = std::vector<std::pair<QObject*, QEvent*>>;
using Input = std::function<Events(TFormMain& window, QPushButton* run)>;

Events Key(QObject* to, int key) {
  return {{to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)},
          {to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier)}};
}

TEST_F(RunWait, InputDuringARunIsDroppedNotReplayed) {
  struct Case {
    const char* name;
    Input input;
  } cases[] = {
      {"two clicks on Run",
       [](TFormMain&, QPushButton* run) {
         const QPointF at = QRectF(run->rect()).center();
         Events clicks;
         for (int i = 0; i < 2; ++i) {
           for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
             clicks.emplace_back(
                 run,
                 new QMouseEvent(type, at, run->mapToGlobal(at), Qt::LeftButton,
                                 type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                 Qt::NoModifier));
         }
         return clicks;
       }},
      {"Space on Run", [](TFormMain&, QPushButton* run) { return Key(run, Qt::Key_Space); }},
      {"Enter in the window", [](TFormMain& w, QPushButton*) { return Key(&w, Qt::Key_Return); }},
      {"the close box",
       [](TFormMain& w, QPushButton*) {
         return Events{{&w, new QCloseEvent}};
       }},
  };
  int expectedRuns = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPushButton* run = RunButton();
    const Events events = c.input(window, run);
    std::thread person([&events] {
      std::this_thread::sleep_for(std::chrono::milliseconds(kRunMs / 3));
      for (const auto& [to, event] : events) QCoreApplication::postEvent(to, event);
    });
    // Timers still fire during the run: the window keeps painting.
    bool returned = false;
    bool timerDuringRun = false;
    QTimer::singleShot(kRunMs / 2, &window, [&] { timerDuringRun = !returned; });
    QElapsedTimer clockRun;
    clockRun.start();
    QTest::mouseClick(run, Qt::LeftButton);
    const qint64 took = clockRun.elapsed();
    returned = true;
    person.join();
    ++expectedRuns;
    EXPECT_GE(took, kRunMs) << "the run request returned before the program ended";
    EXPECT_TRUE(timerDuringRun);
    QTest::qWait(100);  // whatever is still queued gets its chance
    EXPECT_EQ(Runs(), expectedRuns);
    EXPECT_TRUE(window.isVisible());
  }
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;

  // After the run, input works again.
  QTest::mouseClick(RunButton(), Qt::LeftButton);
  EXPECT_EQ(Runs(), expectedRuns + 1);
}

}  // namespace
}  // namespace ostrel
