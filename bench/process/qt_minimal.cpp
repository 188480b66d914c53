// The yardstick for Ostrel's start-up cost with a display: the smallest Qt
// Widgets program that opens a window on the screen and quits once the window
// has been shown. It quits the way Ostrel's main window starts its first-paint
// work, from a zero timer queued by the first show, so both pay for the same
// trip through the window system. With --text the window shows one line of
// text, which costs any Qt program its font set-up.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

class ShownOnce : public QWidget {
 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }

 private:
  bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ShownOnce window;
  window.resize(632, 243);
  if (argc > 1 && QString(argv[1]) == "--text") new QLabel("Ostrel", &window);
  window.show();
  return app.exec();
}
