/*
 * Schedules work on a virtual time that the tests move by hand, and checks what ran, when, in
 * which order and on which thread. The scheduler and the clock share one VirtualTime object, so
 * moving it through either the scheduler or the time itself is seen by both. Once a test takes
 * control, time stands still until it is moved explicitly; before that it follows real time.
 * Ordering rules are checked by a table of rows, the other behaviour by tests of its own.
 */
#include "platform/sim/VirtualScheduler.h"

#include "platform/sim/VirtualClock.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::sim::VirtualScheduler;
using platform::sim::VirtualTime;

namespace {

struct Item {
    const char* label;
    int delayMs;
    int followUpDelayMs = -1; // >= 0: when it runs, it schedules "<label>'" this much later
    bool cancelled = false;
};

struct OrderCase {
    const char* name;
    std::vector<Item> items;
    int advanceMs;
    const char* expected; // "label@ms" in run order, ms relative to the start
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase. It makes a failure print the row's name.
void PrintTo(const OrderCase& row, std::ostream* os) {
    *os << row.name;
}

class VirtualSchedulerOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VirtualSchedulerOrder, runs_due_work_in_time_order) {
    const OrderCase& row = GetParam();
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    scheduler.takeControl();
    // Times are recorded relative to this point, so the rows don't depend on where virtual time
    // begins.
    const auto start = time->now();
    QStringList ran;
    auto record = [&](const QString& label) {
        ran << QStringLiteral("%1@%2").arg(label).arg(
            std::chrono::duration_cast<std::chrono::milliseconds>(time->now() - start).count());
    };
    for (const Item& item : row.items) {
        const QString label = QString::fromLatin1(item.label);
        // Item and label are copied because the work runs after this loop pass has ended; what is
        // captured by reference lives until the test ends.
        const auto token = scheduler.scheduleAfter(std::chrono::milliseconds(item.delayMs), [&, item, label] {
            record(label);
            if (item.followUpDelayMs >= 0)
                scheduler.scheduleAfter(std::chrono::milliseconds(item.followUpDelayMs),
                                        [&, label] { record(label + QLatin1Char('\'')); });
        });
        // Cancelled before time moves, so the work is still pending.
        if (item.cancelled) scheduler.cancel(token);
    }
    scheduler.advance(std::chrono::milliseconds(row.advanceMs));
    EXPECT_EQ(ran.join(QLatin1Char(' ')).toStdString(), row.expected);
    EXPECT_EQ(time->now() - start, std::chrono::milliseconds(row.advanceMs)) << "time lands on the target";
}

// A follow-up counts its delay from the moment its parent runs: a at 2 with a follow-up of 3 gives
// a' at 5, still within an advance to 10, while 8 + 5 = 13 lies past it. With a delay of 0, a' is
// due at 2 like b but was scheduled later, so it runs after b. A negative delay counts as due now,
// not as earlier than other due work.
INSTANTIATE_TEST_SUITE_P(
    Rows, VirtualSchedulerOrder,
    ::testing::Values(
        OrderCase{"ties_keep_scheduling_order", {{"a", 10}, {"b", 10}, {"c", 5}}, 10, "c@5 a@10 b@10"},
        OrderCase{"work_due_later_waits", {{"a", 5}, {"b", 15}}, 10, "a@5"},
        OrderCase{"zero_and_negative_delays_run_now", {{"a", 0}, {"b", -20}}, 0, "a@0 b@0"},
        OrderCase{"cancelled_work_never_runs", {{"a", 1}, {"b", 2, -1, true}, {"c", 3}}, 10, "a@1 c@3"},
        OrderCase{"follow_up_work_runs_in_the_same_advance", {{"a", 2, 3}, {"b", 4}}, 10, "a@2 b@4 a'@5"},
        OrderCase{"follow_up_with_zero_delay_runs_after_work_already_due", {{"a", 2, 0}, {"b", 2}}, 2, "a@2 b@2 a'@2"},
        OrderCase{"follow_up_past_the_target_waits", {{"a", 8, 5}}, 10, "a@8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualScheduler, repeating_work_keeps_its_period_skips_missed_runs_and_stops_when_cancelled_inside) {
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    scheduler.takeControl();
    std::vector<std::chrono::nanoseconds> runs;
    // Declared ahead of the lambda, which captures it by reference to cancel its own work; it is
    // assigned before time moves and so before the first run.
    platform::Scheduler::Token token = 0;
    const auto start = time->now();
    token = scheduler.scheduleRepeating(10ms, [&] {
        runs.push_back(time->now() - start);
        if (runs.size() == 4) scheduler.cancel(token);
    });
    EXPECT_EQ(scheduler.advance(25ms), 2);
    EXPECT_EQ(runs, (std::vector<std::chrono::nanoseconds>{10ms, 20ms}));
    // Held up: time passes with nothing run, and the late run happens once.
    time->advanceTo(time->now() + 100ms);
    // Time now stands at 125 ms, and the runs missed since 20 ms collapse into this one. The next
    // is due a full period after it, at 135 ms, which is where the following advance ends.
    EXPECT_EQ(scheduler.runDue(), 1);
    EXPECT_EQ(scheduler.advance(10ms), 1);
    EXPECT_EQ(runs.back(), 135ms);
    EXPECT_FALSE(scheduler.nextDueTime()) << "cancelled from inside its fourth run";
}

TEST(VirtualScheduler, cancelling_unknown_or_finished_work_changes_nothing) {
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    int first = 0, second = 0;
    const auto done = scheduler.scheduleAfter(1ms, [&] { ++first; });
    scheduler.advance(1ms);
    scheduler.scheduleAfter(1ms, [&] { ++second; });
    // The second work is pending here, so this fails if a finished token were reused for it or an
    // unknown one cancelled something else.
    scheduler.cancel(done);
    scheduler.cancel(9999);
    scheduler.advance(1ms);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(VirtualScheduler, work_scheduled_from_another_thread_runs_on_the_advancing_thread) {
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    scheduler.takeControl();
    QThread* ranOn = nullptr;
    std::thread worker([&] { scheduler.scheduleAfter(5ms, [&] { ranOn = QThread::currentThread(); }); });
    // The work must be scheduled before time is advanced, and the join guarantees it.
    worker.join();
    scheduler.advance(5ms);
    EXPECT_EQ(ranOn, QThread::currentThread());
}

// A running sim process is not a test: nobody advances time, so it has to move by itself.
TEST(VirtualScheduler, follows_real_time_until_a_test_takes_control) {
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    ASSERT_TRUE(time->followsRealTime());
    bool ran = false;
    scheduler.scheduleAfter(5ms, [&] { ran = true; });
    // Nothing advances the time here; the work runs only because real time passes while waiting.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return ran; }));

    scheduler.takeControl();
    const auto frozen = time->now();
    bool ranLater = false;
    scheduler.scheduleAfter(1ms, [&] { ranLater = true; });
    // The condition never holds, so this waits out the full 30 ms, far beyond the 1 ms delay, to
    // show that real time no longer counts.
    quayline::test::waitUntil([] { return false; }, 30ms);
    EXPECT_FALSE(ranLater);
    EXPECT_EQ(time->now(), frozen);
}

// A sleep moves the wall and continuous clocks only: monotonic delays wait out what they had left, continuous ones
// that fell due in the sleep run at the wake, in due order, and a cancelled one never runs.
TEST(VirtualScheduler, a_sleep_runs_the_continuous_work_it_passed_and_holds_the_monotonic_work) {
    auto time = std::make_shared<VirtualTime>();
    VirtualScheduler scheduler(time);
    platform::sim::VirtualClock clock(time);
    scheduler.takeControl();
    const auto monotonicBefore = clock.monotonicNow();
    const auto continuousBefore = clock.continuousNow();
    const QDateTime wallBefore = clock.wallNow();
    QStringList ran;
    scheduler.scheduleAfter(10s, [&] { ran << QStringLiteral("monotonic 10 s"); });
    // Scheduled ahead of the 20 s work on purpose of order: running by due time and running by
    // scheduling order give different results.
    scheduler.scheduleAfterContinuous(60s, [&] { ran << QStringLiteral("continuous 60 s"); });
    scheduler.scheduleAfterContinuous(20s, [&] { ran << QStringLiteral("continuous 20 s"); });
    scheduler.scheduleAfterContinuous(300s, [&] { ran << QStringLiteral("continuous 300 s"); });
    const auto cancelled = scheduler.scheduleAfterContinuous(30s, [&] { ran << QStringLiteral("cancelled"); });
    scheduler.cancel(cancelled);

    // The sleep passes the 20 s and 60 s marks, so two pieces run; the cancelled 30 s one isn't
    // counted.
    EXPECT_EQ(scheduler.sleep(120s), 2);
    EXPECT_EQ(ran, QStringList({QStringLiteral("continuous 20 s"), QStringLiteral("continuous 60 s")}));
    EXPECT_EQ(clock.monotonicNow(), monotonicBefore);
    EXPECT_EQ(clock.continuousNow() - continuousBefore, 120s);
    EXPECT_EQ(wallBefore.msecsTo(clock.wallNow()), 120'000);

    // Advancing moves the continuous clock as well: of the 300 s, 120 passed asleep, and 10, 169
    // and 1 pass awake, which adds up exactly at the last step.
    scheduler.advance(10s);
    EXPECT_EQ(ran.last(), QStringLiteral("monotonic 10 s")) << "its 10 s are counted awake";
    scheduler.advance(169s);
    EXPECT_EQ(ran.size(), 3) << "the 300 s one has 1 s left";
    scheduler.advance(1s);
    EXPECT_EQ(ran.last(), QStringLiteral("continuous 300 s"));
}

} // namespace
