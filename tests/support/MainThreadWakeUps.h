#pragma once

#include <QStringList>

#include <chrono>

namespace quayline::test {

// What woke the main thread while the event loop ran for a span: timer events and posted calls (from worker
// threads too), with the classes of their receivers ("Class in ParentClass"). Qt's pixmap cache flush is left out.
struct MainThreadWakeUps {
    int count = 0;
    QStringList receivers;
};

MainThreadWakeUps mainThreadWakeUpsOver(std::chrono::milliseconds span);

// Runs the event loop until a whole second passes without a wake-up; false when none did in `attempts` seconds.
bool waitForQuietSecond(int attempts = 20);

// Ten seconds of a dock that should be idle, while the window package tracks: after a quiet second, taken after
// its own start-up rescans (2 s and 8 s after tracking started) and between two of its preview cache purges, which
// come every 30 s. A start slow enough to leave no room before the first purge is measured after it.
struct TrackedIdleMeasurement {
    bool settled = false; // a quiet second came first
    MainThreadWakeUps wakeUps;
    bool betweenCachePurges = false;
};
TrackedIdleMeasurement measureTrackedIdle(std::chrono::steady_clock::time_point trackingStarted);

} // namespace quayline::test
