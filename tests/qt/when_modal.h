// Acts on the next modal window of type W once it is up, from a timer, so a
// test can drive a dialog whose exec() it has just called. Gives up after
// about three seconds, so a missing window fails the test instead of hanging.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace ostrel::test {

template <class W>
void WhenModal(std::function<void(W&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, act = std::move(act)] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) {
      if (++*tries > 300) poll->deleteLater();
      return;
    }
    poll->stop();
    poll->deleteLater();
    act(*w);
  });
  poll->start();
}

}  // namespace ostrel::test
