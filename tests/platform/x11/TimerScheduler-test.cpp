/*
 * Checks that work and cancellations are accepted from any thread while the work itself runs on
 * the main one. Callbacks run when waitUntil turns the event loop, and workers are joined before
 * that. That something did not run is shown by waiting past the moment it was due.
 */
#include "platform/x11/TimerScheduler.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using platform::x11::TimerScheduler;
using quayline::test::waitUntil;

namespace {

TEST(TimerScheduler, runs_work_from_any_thread_on_the_main_thread_in_delay_order) {
    TimerScheduler scheduler;
    QStringList ran;
    bool allOnMainThread = true;
    // The label is captured by value: a reference to this parameter would dangle once record
    // returns.
    auto record = [&](const char* label) {
        return [&, label] {
            allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            ran << QString::fromLatin1(label);
        };
    };
    // Scheduled first but due last, so the order must come from the delays. At 60 ms it also
    // outlasts the cancelled work at 20 and 10 ms.
    scheduler.scheduleAfter(60ms, record("late"));
    std::thread worker([&] {
        scheduler.scheduleAfter(1ms, record("early"));
        const auto cancelled = scheduler.scheduleAfter(20ms, record("cancelled from a worker"));
        scheduler.cancel(cancelled);
    });
    worker.join();
    const auto cancelledHere = scheduler.scheduleAfter(10ms, record("cancelled on the main thread"));
    scheduler.cancel(cancelledHere);
    scheduler.cancel(cancelledHere); // twice: ignored

    ASSERT_TRUE(waitUntil([&] { return ran.contains(QStringLiteral("late")); }));
    EXPECT_EQ(ran, QStringList({QStringLiteral("early"), QStringLiteral("late")}));
    EXPECT_TRUE(allOnMainThread);
}

TEST(TimerScheduler, cancelling_from_a_worker_after_the_timer_started_stops_it) {
    TimerScheduler scheduler;
    bool cancelledRan = false;
    bool laterRan = false;
    const auto token = scheduler.scheduleAfter(30ms, [&] { cancelledRan = true; });
    // Due 30 ms after the cancelled work, so once it has run the other has missed its time.
    scheduler.scheduleAfter(60ms, [&] { laterRan = true; });
    std::thread worker([&] { scheduler.cancel(token); });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return laterRan; }));
    EXPECT_FALSE(cancelledRan);
}

TEST(TimerScheduler, repeating_work_runs_every_period_until_it_cancels_itself) {
    TimerScheduler scheduler;
    int runs = 0;
    bool laterRan = false;
    // Declared before the call because the work captures it by reference. The first run needs the
    // event loop, so the token is assigned by then.
    platform::Scheduler::Token token = 0;
    token = scheduler.scheduleRepeating(5ms, [&] {
        if (++runs == 3) scheduler.cancel(token);
    });
    ASSERT_TRUE(waitUntil([&] { return runs == 3; }));
    // 40 ms is eight periods of 5 ms, ample time for a fourth run if the cancellation had failed.
    scheduler.scheduleAfter(40ms, [&] { laterRan = true; });
    ASSERT_TRUE(waitUntil([&] { return laterRan; }));
    EXPECT_EQ(runs, 3) << "cancelled from inside its own run";
}

TEST(TimerScheduler, continuous_work_runs_after_its_delay_and_can_be_cancelled_from_a_worker) {
    TimerScheduler scheduler;
    QStringList ran;
    bool onMainThread = false;
    scheduler.scheduleAfterContinuous(30ms, [&] {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ran << QStringLiteral("30 ms");
    });
    scheduler.scheduleAfterContinuous(0ms, [&] { ran << QStringLiteral("now"); });
    const auto cancelled = scheduler.scheduleAfterContinuous(10ms, [&] { ran << QStringLiteral("cancelled"); });
    std::thread worker([&] {
        scheduler.scheduleAfterContinuous(5ms, [&] { ran << QStringLiteral("from a worker"); });
        scheduler.cancel(cancelled);
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 3; }));
    waitUntil([] { return false; }, 30ms); // time for the cancelled one, had it been kept
    // Sorted because only the set of finished work is checked here, not its order.
    ran.sort();
    EXPECT_EQ(ran, QStringList({QStringLiteral("30 ms"), QStringLiteral("from a worker"), QStringLiteral("now")}));
    EXPECT_TRUE(onMainThread);
}

} // namespace
