#include "platform/x11/X11DayChange.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ctime>

using platform::x11::X11DayChange;

namespace {

// Seconds east of UTC of a fixed-offset zone in which the local time of day is now `secondsOfDay`, within a day.
int eastWhereItIsNow(int secondsOfDay) {
    const qint64 utcSeconds = QDateTime::currentSecsSinceEpoch() % 86400;
    int east = int((secondsOfDay - utcSeconds) % 86400);
    if (east > 43200) east -= 86400;
    if (east < -43200) east += 86400;
    return east;
}

// The POSIX TZ of a fixed offset `east` seconds east of UTC (POSIX offsets count west).
QByteArray zoneEastBy(int east) {
    const int west = -east;
    const int magnitude = std::abs(west);
    return QStringLiteral("QLT%1%2:%3:%4")
        .arg(west < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// A fixed-offset zone in which the local time of day is now `secondsOfDay`.
QByteArray zoneWhereItIsNow(int secondsOfDay) {
    return zoneEastBy(eastWhereItIsNow(secondsOfDay));
}

// Two hours further east of the zone where it is now 23:00, where it is already tomorrow: the offset is counted from
// that zone's, not folded into a day, which would put it 22 hours west (the same date) at some times of day.
QByteArray zoneTwoHoursEastOfEleven() {
    return zoneEastBy(eastWhereItIsNow(23 * 3600) + 7200);
}

class X11DayChangeTest : public ::testing::Test {
protected:
    void SetUp() override { m_oldZone = qgetenv("TZ"); }
    void TearDown() override {
        if (m_oldZone.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_oldZone);
        tzset();
    }
    static void useZone(const QByteArray& zone) {
        qputenv("TZ", zone);
        tzset();
    }
    X11DayChange::Options zoneIn(const QTemporaryDir& folder) const { return {folder.path(), "localtime"}; }

    QByteArray m_oldZone;
};

TEST_F(X11DayChangeTest, the_real_time_timer_reports_local_midnight_and_waits_for_the_next) {
    QTemporaryDir folder;
    useZone(zoneWhereItIsNow(86400 - 3));
    const QDate before = QDate::currentDate();
    X11DayChange dayChange(zoneIn(folder));
    QSignalSpy changes(&dayChange, &X11DayChange::dayChanged);
    QCoreApplication::processEvents();
    ASSERT_EQ(dayChange.armedFor(), before.addDays(1).startOfDay());
    ASSERT_TRUE(changes.wait(8000));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dayChange.today(), before.addDays(1));
    EXPECT_EQ(dayChange.armedFor(), before.addDays(2).startOfDay());
}

TEST_F(X11DayChangeTest, a_replaced_zone_file_re_arms_for_the_new_zone_and_reports_its_date) {
    QTemporaryDir folder;
    useZone(zoneWhereItIsNow(23 * 3600));
    X11DayChange dayChange(zoneIn(folder));
    const QDate before = dayChange.today();
    QSignalSpy changes(&dayChange, &X11DayChange::dayChanged);
    QSignalSpy zones(&dayChange, &X11DayChange::zoneChanged);
    QCoreApplication::processEvents();

    // Two hours further east it is already tomorrow. The zone file is replaced by a rename, as tools do.
    useZone(zoneTwoHoursEastOfEleven());
    QFile file(folder.filePath("localtime.new"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("zone");
    file.close();
    ASSERT_TRUE(QDir(folder.path()).rename("localtime.new", "localtime"));

    ASSERT_TRUE(zones.wait(5000));
    // The temporary file's own events are not the zone's.
    EXPECT_EQ(zones.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dayChange.today(), before.addDays(1));
    EXPECT_EQ(dayChange.armedFor(), before.addDays(2).startOfDay());
}

// Nothing is opened for a day change nobody waits for: the timer and the watch come with the first listener and
// go with the last.
TEST_F(X11DayChangeTest, the_timer_and_the_zone_watch_are_open_only_while_something_listens) {
    QTemporaryDir folder;
    X11DayChange dayChange(zoneIn(folder));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dayChange.isWatching());
    EXPECT_FALSE(dayChange.armedFor().isValid());
    // Only the day change's own listeners count.
    QSignalSpy zones(&dayChange, &X11DayChange::zoneChanged);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dayChange.isWatching());

    QObject first;
    auto second = std::make_unique<QObject>();
    QObject::connect(&dayChange, &X11DayChange::dayChanged, &first, [] {});
    QObject::connect(&dayChange, &X11DayChange::dayChanged, second.get(), [] {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(dayChange.isWatching());
    EXPECT_EQ(dayChange.armedFor(), QDate::currentDate().addDays(1).startOfDay());

    // One listener disconnected, then the last one destroyed.
    QObject::disconnect(&dayChange, &X11DayChange::dayChanged, &first, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dayChange.isWatching()) << "one listener is left";
    second.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dayChange.isWatching());
    EXPECT_FALSE(dayChange.armedFor().isValid());
    dayChange.recheck();
    EXPECT_FALSE(dayChange.isWatching()) << "a wake opens nothing";

    // And again for a new listener.
    QObject::connect(&dayChange, &X11DayChange::dayChanged, &first, [] {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(dayChange.isWatching());
}

// With no descriptor left neither the timer nor the watch opens; the day still moves on at a wake.
TEST_F(X11DayChangeTest, a_wake_moves_the_day_on_when_neither_the_timer_nor_the_watch_opens) {
    QTemporaryDir folder;
    useZone(zoneWhereItIsNow(23 * 3600));
    X11DayChange dayChange(zoneIn(folder));
    const QDate before = dayChange.today();
    QSignalSpy changes(&dayChange, &X11DayChange::dayChanged);
    {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
        // The lowest free descriptor becomes the limit: nothing more opens until it is restored.
        const int next = ::dup(0);
        ASSERT_GE(next, 0);
        ::close(next);
        rlimit none = old;
        none.rlim_cur = rlim_t(next);
        // Its warnings are not written while nothing can open: the sanitizers' checks need descriptors too.
        QLoggingCategory::setFilterRules(QStringLiteral("quayline.platform.daychange=false"));
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        QCoreApplication::processEvents();
        const bool opened = dayChange.isWatching();
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
        QLoggingCategory::setFilterRules(QString());
        ASSERT_FALSE(opened);
    }
    EXPECT_TRUE(dayChange.isListened());
    EXPECT_FALSE(dayChange.armedFor().isValid());

    // Two hours further east it is already tomorrow.
    useZone(zoneTwoHoursEastOfEleven());
    dayChange.recheck();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dayChange.today(), before.addDays(1));
}

} // namespace
