/*
 * Counts timer events and posted calls with an application-wide event filter while a nested event
 * loop runs for the span, so the application goes on working as it is measured. The other two
 * functions are built on that count: one repeats it until a second is quiet, the other also uses
 * it merely to let time pass, dropping the result.
 */
#include "support/MainThreadWakeUps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace quayline::test {
namespace {

// Qt's shared pixmap cache (which QIcon and QPixmap fill on their own) flushes every 30 s while it holds
// anything; that tick is Qt's, not the dock's, and lands anywhere in a ten-second window.
bool isQtPixmapCacheFlush(QObject* watched, QEvent* event) {
    // Compared by class name because the cache's class is private to Qt.
    return event->type() == QEvent::Timer && qstrcmp(watched->metaObject()->className(), "QPMCache") == 0;
}

class WakeUpCounter : public QObject {
public:
    // The timer that ends the measurement; its own timeout would otherwise count as a wake-up.
    QObject* ignored = nullptr;
    MainThreadWakeUps wakeUps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool wakeUp = event->type() == QEvent::Timer || event->type() == QEvent::MetaCall;
        if (wakeUp && watched != ignored && !isQtPixmapCacheFlush(watched, event)) {
            ++wakeUps.count;
            QString name = QString::fromLatin1(watched->metaObject()->className());
            if (watched->parent())
                name += QStringLiteral(" in ") + QString::fromLatin1(watched->parent()->metaObject()->className());
            if (!wakeUps.receivers.contains(name)) wakeUps.receivers.append(name);
        }
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
};

} // namespace

MainThreadWakeUps mainThreadWakeUpsOver(std::chrono::milliseconds span) {
    WakeUpCounter counter;
    QTimer end;
    end.setSingleShot(true);
    counter.ignored = &end;
    QCoreApplication::instance()->installEventFilter(&counter);
    QEventLoop loop;
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(span);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&counter);
    return counter.wakeUps;
}

bool waitForQuietSecond(int attempts) {
    for (int i = 0; i < attempts; ++i)
        if (mainThreadWakeUpsOver(std::chrono::seconds(1)).count == 0) return true;
    return false;
}

TrackedIdleMeasurement measureTrackedIdle(std::chrono::steady_clock::time_point trackingStarted) {
    using namespace std::chrono_literals;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    constexpr auto purgeEvery = 30s;
    constexpr auto span = 10s;
    const auto sinceTracking = [&] { return std::chrono::steady_clock::now() - trackingStarted; };
    TrackedIdleMeasurement measurement;
    measurement.settled = waitForQuietSecond();
    if (!measurement.settled) return measurement;
    // Gets past the rescan at 8 s with a second to spare: quiet at 3 s means running 6 s more,
    // uncounted.
    if (sinceTracking() < 9s) mainThreadWakeUpsOver(duration_cast<milliseconds>(9s - sinceTracking()));
    // Ten seconds that would reach the next purge are taken once it has passed and the dock is quiet again.
    const auto nextPurge = purgeEvery * (sinceTracking() / purgeEvery + 1);
    // Dividing two durations gives a whole number. At 12 s the next purge is at 30 s and 12 + 10 +
    // 1 = 23 fits; at 20 s the sum is 31, so the loop first runs the 10 s up to the purge.
    if (sinceTracking() + span + 1s > nextPurge) {
        mainThreadWakeUpsOver(duration_cast<milliseconds>(nextPurge - sinceTracking()));
        measurement.settled = waitForQuietSecond();
        if (!measurement.settled) return measurement;
    }
    const auto from = sinceTracking();
    measurement.wakeUps = mainThreadWakeUpsOver(span);
    // Equal quotients mean that no multiple of 30 s fell inside the span: 12 s and 22 s both give
    // 0, while 25 s and 35 s give 0 and 1.
    measurement.betweenCachePurges = from / purgeEvery == sinceTracking() / purgeEvery;
    return measurement;
}

} // namespace quayline::test
