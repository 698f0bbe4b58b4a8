/*
 * Polls a condition about every 10 ms, through a nested event loop on the application's thread and
 * a plain sleep elsewhere.
 */
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace quayline::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    constexpr std::chrono::milliseconds pollInterval(10);
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        if (condition()) return true;
        // Tested after the condition, so even a zero timeout evaluates it once, and a last pause
        // is followed by another check.
        if (deadline.hasExpired()) return false;
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            QEventLoop loop;
            QTimer::singleShot(pollInterval, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QThread::msleep(pollInterval.count());
        }
    }
}

} // namespace quayline::test
