/*
 * Checks on a virtual clock when a new local date is announced: at midnight, after a sleep, and
 * after the clock is set forwards or backwards. The fixture pins the time zone and shares one
 * VirtualTime between the scheduler and the day change, so moving the scheduler also moves the
 * wall clock that today() follows. Midnight is waited for while something listens to dayChanged,
 * which is why the tests connect a spy before moving time.
 */
#include "platform/sim/SimDayChange.h"

#include "platform/sim/VirtualScheduler.h"
#include "platform/sim/VirtualTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <ctime>
#include <memory>

using namespace std::chrono_literals;
using platform::sim::SimDayChange;
using platform::sim::VirtualScheduler;
using platform::sim::VirtualTime;

namespace {

// A zone with a daylight-saving change, so that a day can be 23 hours long.
class SimDayChangeTest : public ::testing::Test {
protected:
    // The order matters: the zone is in place before the day change is built, tzset makes the C
    // library read TZ again, and the scheduler has taken control before anything can be armed on
    // it.
    void SetUp() override {
        m_oldZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_scheduler.takeControl();
        m_dayChange = std::make_unique<SimDayChange>(m_time, m_scheduler);
    }
    void TearDown() override {
        // Destroyed first, so that no day change is alive while the zone goes back to its old
        // value.
        m_dayChange.reset();
        // A null value means TZ was not set before the test; it is then removed, since an empty TZ
        // is not the same as none.
        if (m_oldZone.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_oldZone);
        tzset();
    }
    // Builds the date and time as local time, so they are read in the zone that SetUp chose.
    void setWall(QDate date, QTime time) { m_time->setWallNow(QDateTime(date, time)); }

    QByteArray m_oldZone;
    // Declared ahead of the scheduler, whose initializer uses it; members are initialized in the
    // order of their declaration.
    std::shared_ptr<VirtualTime> m_time = std::make_shared<VirtualTime>();
    VirtualScheduler m_scheduler{m_time};
    std::unique_ptr<SimDayChange> m_dayChange;
};

TEST_F(SimDayChangeTest, the_day_turns_at_local_midnight_and_not_before) {
    setWall(QDate(2026, 3, 7), QTime(23, 59));
    // The spy is a listener as well as a counter: its connection is what arms the wait for
    // midnight.
    QSignalSpy changes(m_dayChange.get(), &SimDayChange::dayChanged);
    // 23:59:00 plus 59 seconds is 23:59:59, still the old date; the next second reaches 00:00:00.
    m_scheduler.advance(59s);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 7));
    m_scheduler.advance(1s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 8));
    // The next one waits a whole day.
    m_scheduler.advance(23h + 59min);
    EXPECT_EQ(changes.count(), 1);
    m_scheduler.advance(1min);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(SimDayChangeTest, a_daylight_saving_day_lasts_twenty_three_hours) {
    // On this date the clocks in Berlin go from 02:00 straight to 03:00, so midnight to midnight
    // takes 23 hours of elapsed time. A wait of a fixed 24 hours would report the day an hour
    // late.
    setWall(QDate(2026, 3, 29), QTime(0, 0));
    QSignalSpy changes(m_dayChange.get(), &SimDayChange::dayChanged);
    EXPECT_EQ(m_dayChange->armedFor(), QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
    m_scheduler.advance(23h - 1s);
    EXPECT_EQ(changes.count(), 0);
    m_scheduler.advance(1s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 30));
}

TEST_F(SimDayChangeTest, a_sleep_across_midnight_reports_the_new_day_on_waking) {
    setWall(QDate(2026, 3, 7), QTime(23, 0));
    QSignalSpy changes(m_dayChange.get(), &SimDayChange::dayChanged);
    // The sleep goes from 23:00 to 01:00, past the armed midnight; the new day must be reported
    // once, not once for the missed wait and again for the waking.
    m_scheduler.sleep(2h);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 8));
    // Armed again for the night after.
    EXPECT_EQ(m_dayChange->armedFor(), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
}

TEST_F(SimDayChangeTest, a_clock_set_reports_a_new_date_either_way_and_re_arms) {
    setWall(QDate(2026, 3, 7), QTime(10, 0));
    QSignalSpy changes(m_dayChange.get(), &SimDayChange::dayChanged);
    setWall(QDate(2026, 3, 7), QTime(12, 0));
    EXPECT_EQ(changes.count(), 0);
    // Setting the clock back puts midnight one second away, while the earlier wait was for the
    // start of 8 March. The second report below comes out right only if the wait was armed anew
    // for 7 March.
    setWall(QDate(2026, 3, 6), QTime(23, 59, 59));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 6));
    m_scheduler.advance(1s);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(m_dayChange->today(), QDate(2026, 3, 7));
}

// Qt may tell of a connection made or dropped with its connection lock held: the day change must not ask about its
// listeners there (a deadlock whenever sender and receiver share a lock), and still stop waiting once none is left.
TEST_F(SimDayChangeTest, listeners_coming_and_going_arm_and_release_the_wait) {
    setWall(QDate(2026, 3, 7), QTime(10, 0));
    ASSERT_FALSE(m_dayChange->armedFor().isValid());
    // Repeated many times because a wait left behind or released too early need not show in a
    // single round.
    for (int round = 0; round < 200; ++round) {
        auto listener = std::make_unique<QObject>();
        QObject::connect(m_dayChange.get(), &SimDayChange::dayChanged, listener.get(), [] {});
        // Checked without a turn of the event loop: connecting has to arm the wait by the time
        // armedFor is asked.
        ASSERT_EQ(m_dayChange->armedFor(), QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
        listener.reset();
        // Destroying the listener drops its connection, but the release may be put off to the
        // event loop, so the loop gets a turn before the check.
        QCoreApplication::processEvents();
        ASSERT_FALSE(m_dayChange->armedFor().isValid()) << "round " << round;
    }
}

} // namespace
