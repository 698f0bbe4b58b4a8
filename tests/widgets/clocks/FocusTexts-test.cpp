/*
 * Checks the text helpers of the focus widgets: keys that name a local calendar day, lists of
 * recent days, and countdown and stopwatch times. Day results depend on the process's time zone,
 * so a global environment switches it to Berlin for the whole run and restores it at the end.
 */
#include "widgets/clocks/FocusTexts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace quayline {
namespace {

// Local days of a zone with daylight-saving time: 2026-03-29 has 23 hours there.
class LocalZone : public ::testing::Environment {
public:
    void SetUp() override {
        // A null array means TZ was not set, an empty one that it was set to nothing; TearDown
        // needs the difference to restore the right case.
        m_old = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed variable; without it the old zone could stay in
        // use.
        tzset();
    }
    void TearDown() override {
        if (m_old.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership and
// deletes the object, so it must not be freed here.
const auto* const localZone = ::testing::AddGlobalTestEnvironment(new LocalZone);

// No zone is given, so the result is in the process's local time.
QDateTime local(int year, int month, int day, int hour = 12, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

struct DayKeyCase {
    const char* name;
    QDateTime date;
    const char* key;
};

class FocusDayKey : public ::testing::TestWithParam<DayKeyCase> {};

// Fixed width keeps keys in date order when they are sorted as text: year 999 becomes 0999.
TEST_P(FocusDayKey, names_the_local_day_with_fixed_width_parts) {
    EXPECT_EQ(dayKeyString(GetParam().date), QString::fromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusDayKey,
    ::testing::Values(DayKeyCase{"a_minute_before_midnight", local(2026, 3, 7, 23, 59), "2026-03-07"},
                      DayKeyCase{"midnight", local(2026, 3, 8, 0, 0), "2026-03-08"},
                      DayKeyCase{"year_999", local(999, 1, 1, 0, 0), "0999-01-01"},
                      // 23:30 UTC is already the next day in Berlin.
                      DayKeyCase{"late_utc_is_the_next_local_day",
                                 QDateTime(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC), "2026-03-08"},
                      DayKeyCase{"the_short_day_of_daylight_saving", local(2026, 3, 29, 23, 59), "2026-03-29"}),
    [](const auto& info) { return std::string(info.param.name); });

// 7 March 2026 is day 16 of the twelfth month of 1404, so year, month and day all come from the
// given calendar.
TEST(FocusDayKeys, a_calendar_names_the_day_in_its_own_years) {
    EXPECT_EQ(dayKeyString(local(2026, 3, 7), QCalendar(QCalendar::System::Jalali)), QStringLiteral("1404-12-16"));
}

TEST(FocusDayKeys, recent_keys_end_with_the_given_day_across_months_oldest_first) {
    const QDateTime march1 = local(2026, 3, 1);
    EXPECT_EQ(recentDayKeys(3, march1), (QStringList{"2026-02-27", "2026-02-28", "2026-03-01"}));
    EXPECT_EQ(recentDayKeys(1, march1), QStringList{"2026-03-01"});
    // Zero and negative counts give an empty list, not an error.
    EXPECT_TRUE(recentDayKeys(0, march1).isEmpty());
    EXPECT_TRUE(recentDayKeys(-5, march1).isEmpty());
    // Crossing into year 1000 checks the zero padding and the change of year together.
    EXPECT_EQ(recentDayKeys(2, local(1000, 1, 1, 0, 0)), (QStringList{"0999-12-31", "1000-01-01"}));
}

TEST(FocusDayKeys, recent_days_keep_the_time_of_day_across_a_daylight_saving_change) {
    const QDateTime end = local(2026, 4, 2, 8, 30);
    const QList<QDateTime> days = recentDays(7, end);
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.last(), end);
    // The list steps by calendar day: 27 March plus 6 days is 2 April, with 8:30 kept on both
    // sides of the clock change.
    for (int i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].time(), QTime(8, 30)) << i;
        EXPECT_EQ(days[i].date(), QDate(2026, 3, 27).addDays(i)) << i;
    }
    // 27 March to 2 April holds the 23-hour day: six calendar days, not six times 86,400 s.
    EXPECT_EQ(days.first().secsTo(days.last()), 6 * 86400 - 3600);
}

// A null text skips its half of the check, so a row can cover just one of the two formats.
struct TimeTextCase {
    const char* name;
    double seconds;
    const char* countdown; // nullptr: not checked
    const char* stopwatch;
};

class FocusTimeTexts : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(FocusTimeTexts, round_the_countdown_up_and_the_stopwatch_down) {
    if (GetParam().countdown) {
        EXPECT_EQ(focusCountdownText(GetParam().seconds), QString::fromLatin1(GetParam().countdown));
    }
    if (GetParam().stopwatch) {
        EXPECT_EQ(stopwatchText(GetParam().seconds), QString::fromLatin1(GetParam().stopwatch));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusTimeTexts,
    ::testing::Values(TimeTextCase{"negative", -12, "0:00", nullptr}, TimeTextCase{"minus_one", -1, nullptr, "0:00.00"},
                      TimeTextCase{"a_hundredth", 0.01, "0:01", "0:00.01"},
                      TimeTextCase{"just_under_a_minute", 59.2, "1:00", "0:59.20"},
                      TimeTextCase{"last_hundredth_of_a_minute", 59.999, nullptr, "0:59.99"},
                      TimeTextCase{"rounds_up_to_the_hour", 3599.5, "1:00", "59:59.50"},
                      TimeTextCase{"an_hour", 3600, "1:00", "1:00:00.00"},
                      TimeTextCase{"an_hour_and_59_seconds", 3659, "1:00", nullptr},
                      TimeTextCase{"an_hour_and_a_minute", 3660, "1:01", nullptr},
                      TimeTextCase{"seventy_five_seconds", 75.256, nullptr, "1:15.25"},
                      TimeTextCase{"over_an_hour", 3725.5, nullptr, "1:02:05.50"},
                      TimeTextCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), "0:00", "0:00.00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
