/*
 * Checks a stopwatch whose state lives in a settings-backed store and changes through static
 * functions that take the store and, where time matters, the current moment. Passing the moment in
 * keeps durations exact, with no waiting. The tests follow start, pause, lap and reset, then the
 * limit of 99 laps both when adding and when reading, and finally the JSON that is written.
 */
#include "widgets/framework/StopwatchState.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace quayline {
namespace {

class StopwatchStateTest : public ::testing::Test {
protected:
    // A store of this test's own: the table of stores lives as long as the process.
    std::shared_ptr<WidgetStateStore<StopwatchState>> store() {
        return WidgetStateStore<StopwatchState>::store(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()), "stopwatch", {});
    }
    QDateTime at(int seconds) const { return start.addSecs(seconds); }

    test::TemporarySettingsStore settings;
    // Fixed and in UTC, so adding seconds never meets a change of daylight saving time.
    const QDateTime start{QDate(2026, 3, 2), QTime(10, 0), Qt::UTC};
};

TEST_F(StopwatchStateTest, start_pause_and_lap_count_only_the_running_time) {
    const auto watch = store();
    StopwatchState::lap(*watch, at(0));
    EXPECT_TRUE(watch->value().laps.empty()) << "a lap while stopped does nothing";

    StopwatchState::startOrPause(*watch, at(0));
    EXPECT_EQ(watch->value().startedAt, at(0));
    StopwatchState::lap(*watch, at(5));
    StopwatchState::startOrPause(*watch, at(10));
    EXPECT_EQ(watch->value().accumulated, 10);
    EXPECT_FALSE(watch->value().isRunning());
    EXPECT_FALSE(watch->value().isReset()) << "paused with time counted";

    // Resuming keeps the 10 seconds counted so far and begins a new stretch. The lap at 103 is
    // therefore 10 + 3 = 13: laps hold the total running time, not the time since the previous
    // lap.
    StopwatchState::startOrPause(*watch, at(100));
    StopwatchState::lap(*watch, at(103));
    EXPECT_EQ(watch->value().laps, (std::vector<double>{5, 13}));

    // A clock set back before the start adds nothing.
    StopwatchState::startOrPause(*watch, at(50));
    // 50 - 100 would be -50 seconds; the stretch counts as zero and the earlier 10 remain.
    EXPECT_EQ(watch->value().accumulated, 10);
}

TEST_F(StopwatchStateTest, the_hundredth_lap_leaves_the_newest_99_in_one_write) {
    const auto watch = store();
    StopwatchState state;
    state.startedAt = at(0);
    // Laps 0 to 98 fill the list exactly to its limit.
    for (int lap = 0; lap < 99; ++lap)
        state.laps.push_back(lap);
    watch->setValue(state);
    // Attached after the list is filled, so it counts only what the next lap causes.
    QSignalSpy changes(watch.get(), &WidgetStateStoreBase::valueChanged);

    // Adds 500 as the hundredth entry and drops the oldest, 0, leaving 1 at the front. A single
    // signal shows that adding and trimming are one change, so observers do not see 100 laps.
    StopwatchState::lap(*watch, at(500));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(watch->value().laps.size(), 99u);
    EXPECT_EQ(watch->value().laps.front(), 1);
    EXPECT_EQ(watch->value().laps.back(), 500);
}

TEST(StopwatchStateReading, a_stored_list_past_the_limit_reads_as_its_newest_99_laps) {
    QJsonArray laps;
    for (int lap = 0; lap < 100'000; ++lap)
        laps.append(lap);
    // Of the values 0 to 99,999 the last 99 remain, starting at 100,000 - 99 = 99,901.
    const std::optional<StopwatchState> read = StopwatchState::fromJson({{"accumulated", 7}, {"laps", laps}});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->laps.size(), 99u);
    EXPECT_EQ(read->laps.front(), 100'000 - 99);
    EXPECT_EQ(read->laps.back(), 99'999);

    // Index 0 lies far outside the 99 laps kept, so entries that would be dropped must be valid
    // too.
    laps.replace(0, "damaged");
    EXPECT_FALSE(StopwatchState::fromJson({{"accumulated", 7}, {"laps", laps}})) << "a damaged old lap still fails";
}

TEST_F(StopwatchStateTest, reset_writes_only_when_something_changes_and_the_state_reads_back) {
    const auto watch = store();
    StopwatchState::reset(*watch);
    EXPECT_TRUE(watch->value().isReset());
    EXPECT_FALSE(settings.domain().persistentValue(watch->fullKey())) << "a state at its default writes nothing";

    StopwatchState::startOrPause(*watch, at(0));
    StopwatchState::lap(*watch, at(2));
    const auto stored = settings.domain().persistentValue(watch->fullKey())->toData();
    ASSERT_TRUE(stored);
    const QJsonObject json = QJsonDocument::fromJson(*stored).object();
    // The lap already includes the 2 seconds now running, while `accumulated` stays 0 until the
    // watch is paused.
    EXPECT_EQ(json.value("laps").toArray(), QJsonArray({2}));
    EXPECT_EQ(json.value("accumulated").toDouble(), 0);
    EXPECT_EQ(StopwatchState::fromJson(json), watch->value()) << "what was written reads back";

    EXPECT_FALSE(watch->value().isReset());
    StopwatchState::reset(*watch);
    EXPECT_EQ(watch->value(), StopwatchState());
    EXPECT_TRUE(watch->value().isReset());
    // After the reset the key still has a stored value, read afresh here; only the start is left
    // out of it.
    EXPECT_FALSE(QJsonDocument::fromJson(*settings.domain().persistentValue(watch->fullKey())->toData())
                     .object()
                     .contains("startedAt"))
        << "a stopped watch stores no start";
}

} // namespace
} // namespace quayline
