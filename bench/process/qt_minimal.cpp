// The yardstick for Ostrel's start-up cost: the smallest Qt Widgets program
// that starts on the offscreen platform, shows a window and quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
