// The real main window while the FTP program runs: a stand-in program that
// counts its starts and ends, and is held while a file the test makes is
// there. Input that a person makes during the run
// (posted from another thread, as the window system queues it) must neither
// start a second run nor be replayed once the run is over, while the window
// keeps handling its other events and the run request still returns only
// after the program has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "one_job_window.h"
#include "qt/form_main.h"
#include "ui/main/form_main_rules.h"

namespace ostrel {
namespace {

class RunWait : public test::OneJobWindow {
 protected:
  void SetUp() override {
    // Held while the file "hold" is there, for twenty seconds at most, so that a
    // test gone wrong still ends.
    Open("echo run >> '" + tmp.File("runs") + "'\ni=0\nwhile [ -e '" + tmp.File("hold") +
         "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done\n"
         "echo end >> '" + tmp.File("ends") + "'\n");
  }

  int Lines(const char* name) const {
    std::string lines;
    if (!test::TempDir::ReadFile(tmp.File(name), lines)) return 0;
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  }
  // How often the program started, and how often it ended.
  int Runs() const { return Lines("runs"); }
  int Ends() const { return Lines("ends"); }
  void Hold() { tmp.Write("hold", ""); }
  void Release() { std::remove(tmp.File("hold").c_str()); }

  // Polls from the person's thread, up to half a minute, until the program
  // has started `runs` times.
  bool StartedTimes(int runs) const {
    for (int i = 0; i < 3000; ++i) {
      if (Runs() >= runs) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
    Hold();
    // The window handled the person's input while the program ran: a call
    // queued behind that input ran before the run request returned, and it
    // lets the program end.
    bool returned = false;
    bool handledDuringRun = false;
    std::thread person([&, runs = expectedRuns + 1] {
      if (!StartedTimes(runs)) {
        for (const auto& [to, event] : events) delete event;
        Release();
        return;
      }
      for (const auto& [to, event] : events) QCoreApplication::postEvent(to, event);
      QMetaObject::invokeMethod(
          &window,
          [&] {
            handledDuringRun = !returned;
            Release();
          },
          Qt::QueuedConnection);
    });
    // Timers still fire during the run: the window keeps painting.
    bool timerDuringRun = false;
    QTimer::singleShot(0, &window, [&] { timerDuringRun = !returned; });
    QTest::mouseClick(run, Qt::LeftButton);
    returned = true;
    const int endsAtReturn = Ends();
    person.join();
    ++expectedRuns;
    EXPECT_EQ(endsAtReturn, expectedRuns) << "the run request returned before the program ended";
    EXPECT_TRUE(handledDuringRun) << "the window took no input while the program ran";
    EXPECT_TRUE(timerDuringRun);
    // Whatever is still queued gets its chance: input kept for after the run
    // would act now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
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
