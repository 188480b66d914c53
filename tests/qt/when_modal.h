// Acts on a window once it is up, from a polling timer, so a test can drive a
// dialog whose exec() it has just called, or a popup opened by an event it
// has just sent. The poll gives up after half a minute, so a window that
// never comes fails the test instead of hanging it, while a slow machine
// still gets all the time it needs.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace ostrel::test {

// Calls act once find() returns a visible widget.
template <class W>
void WhenShown(std::function<W*()> find, std::function<void(W&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  const QDeadlineTimer deadline(30000);
  QObject::connect(poll, &QTimer::timeout,
                   [poll, deadline, find = std::move(find), act = std::move(act)] {
                     W* w = find();
                     if (!w || !w->isVisible()) {
                       if (deadline.hasExpired()) poll->deleteLater();
                       return;
                     }
                     poll->stop();
                     poll->deleteLater();
                     act(*w);
                   });
  poll->start();
}

// Acts on the next modal window of type W.
template <class W>
void WhenModal(std::function<void(W&)> act) {
  WhenShown<W>([] { return qobject_cast<W*>(QApplication::activeModalWidget()); },
               std::move(act));
}

}  // namespace ostrel::test
