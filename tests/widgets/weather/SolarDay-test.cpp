/*
 * Checks SolarDay in two ways: seven places and dates are compared with an ephemeris that runs in
 * a separate Python process, and hand-picked days are checked for order, symmetry and length
 * without one. In the first, the SolarDay is built before the reference is asked, because its own
 * start, end and sample instants go into the request. A wrong day would therefore get a matching
 * answer, so the bounds are also compared with Qt's start of day. Heights are in degrees and the
 * instants exchanged are epoch seconds, which keeps time zones out of the script.
 */
#include "widgets/weather/SolarDay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// One place and date. The name becomes part of the test's name, so it must be unique and hold just
// letters, digits and underscores: 52.5 is written 52_5. East and north are positive, and polar
// selects which checks run.
struct SolarCase {
    const char* name;
    const char* zone;
    QDate date;
    double latitude;
    double longitude;
    SolarDay::Polar polar;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name on failure,
// instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const SolarCase& c) {
    return out << c.name;
}

// The reference's answer for a day: PyEphem's crossings of -0.833° and -6° after the day's start, and the
// altitudes at every eighth sample.
QJsonObject reference(const SolarDay& day, double latitude, double longitude) {
    // The request is one line of bare numbers, so their order is their meaning: latitude,
    // longitude, start, end, then the sample instants.
    QStringList fields{QString::number(latitude, 'g', 10), QString::number(longitude, 'g', 10),
                       QString::number(day.dayStart.toSecsSinceEpoch()),
                       QString::number(day.dayEnd.toSecsSinceEpoch())};
    // 97 samples include both ends of the day and so leave 96 steps between them. A 24-hour day
    // has steps of 900 s, a 23-hour day 82800 / 96 = 862.5 s.
    const double step = double(day.dayStart.secsTo(day.dayEnd)) / 96;
    // Indices 0, 8, ... 96 give 13 instants, the last one at the day's end.
    for (int i = 0; i < SolarDay::sampleCount; i += 8)
        fields << QString::number(double(day.dayStart.toSecsSinceEpoch()) + i * step, 'f', 3);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUAYLINE_SOLAR_REFERENCE_SCRIPT)});
    // A start that fails returns an empty object, which the caller's assertion turns into a test
    // failure.
    if (!python.waitForStarted(10000)) return {};
    python.write((fields.join(u' ') + u'\n').toUtf8());
    // Closing the channel gives the script an end of input, so reading standard input to its end
    // doesn't block until the timeout below.
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    // Output that isn't valid JSON also ends as an empty object here and fails at the caller.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Within two minutes of the reference's time, or both absent.
void expectNear(const std::optional<QDateTime>& time, const QJsonValue& expected, const char* what) {
    // A crossing is a number of epoch seconds. Other values, such as the string "always-up", mean
    // that the Sun doesn't cross this height on the day.
    if (!expected.isDouble()) {
        // The message dereferences the time, which works because GoogleTest evaluates it just when
        // the expectation fails, and then the time is set.
        EXPECT_FALSE(time) << what << " at " << time->toString(Qt::ISODate).toStdString() << ", reference has none";
        return;
    }
    // The assertion leaves this helper before the dereference below; the calling test goes on with
    // its next check.
    ASSERT_TRUE(time) << what << " missing";
    EXPECT_NEAR(double(time->toMSecsSinceEpoch()) / 1000, expected.toDouble(), 120) << what;
}

class SolarDayReferenceTest : public ::testing::TestWithParam<SolarCase> {};

TEST_P(SolarDayReferenceTest, agrees_with_an_independent_ephemeris) {
    const SolarCase& c = GetParam();
    const QTimeZone zone(c.zone);
    ASSERT_TRUE(zone.isValid());
    // 13:00 local lies well inside the day, away from the midnights and the clock changes at
    // night.
    const SolarDay day(QDateTime(c.date, QTime(13, 0), zone), zone, c.latitude, c.longitude);
    const QJsonObject ref = reference(day, c.latitude, c.longitude);
    ASSERT_FALSE(ref.isEmpty());

    EXPECT_EQ(day.dayStart, c.date.startOfDay(zone));
    // The end is the start of the next date, not the start plus 24 hours, which would be an hour
    // late on the 23-hour day.
    EXPECT_EQ(day.dayEnd, c.date.addDays(1).startOfDay(zone));
    EXPECT_EQ(day.polar, c.polar);
    const QJsonObject sun = ref["sun"].toObject();
    if (c.polar == SolarDay::Polar::none) {
        expectNear(day.sunrise, sun["rising"], "sunrise");
        expectNear(day.sunset, sun["setting"], "sunset");
    } else {
        // No crossings alone would fit both polar cases, so the reference must also say on which
        // side of the horizon the Sun stays.
        EXPECT_EQ(sun["rising"].toString(), c.polar == SolarDay::Polar::day ? "always-up" : "never-up");
        EXPECT_FALSE(day.sunrise);
        EXPECT_FALSE(day.sunset);
    }
    // Civil twilight is compared in the polar cases too: at 70° north on 15 December the noon
    // height is about 90 - 70 - 23.3 = -3.3°, below sunrise but above -6°.
    const QJsonObject civil = ref["civil"].toObject();
    expectNear(day.civilDawn, civil["rising"], "civil dawn");
    expectNear(day.civilDusk, civil["setting"], "civil dusk");

    // The size is asserted first, since the loop below indexes up to 12 * 8 = 96.
    ASSERT_EQ(day.elevationSamples.size(), std::size_t(SolarDay::sampleCount));
    const QJsonArray altitudes = ref["altitudes"].toArray();
    ASSERT_EQ(altitudes.size(), 13);
    for (int i = 0; i < altitudes.size(); ++i)
        EXPECT_NEAR(day.elevationSamples[std::size_t(i) * 8], altitudes[i].toDouble(), 0.05) << "sample " << i * 8;
    // A sample is the elevation at its instant, asked for on its own.
    const qint64 quarter = day.dayStart.msecsTo(day.dayEnd) / 4;
    // Sample 24 of 96 steps is a quarter of the day, 5 h 45 min after midnight when the day has 23
    // hours.
    EXPECT_NEAR(SolarDay::elevation(day.dayStart.addMSecs(quarter), c.latitude, c.longitude), day.elevationSamples[24],
                1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Days, SolarDayReferenceTest,
    ::testing::Values(SolarCase{"equinox_at_the_equator", "UTC", {2025, 3, 20}, 0, 0, SolarDay::Polar::none},
                      SolarCase{"midsummer_at_52_5_north", "Europe/Berlin", {2025, 6, 21}, 52.5, 13.4,
                                SolarDay::Polar::none},
                      SolarCase{"polar_day_at_78_north", "Arctic/Longyearbyen", {2025, 6, 25}, 78.22, 15.65,
                                SolarDay::Polar::day},
                      SolarCase{"polar_night_at_78_north", "Arctic/Longyearbyen", {2025, 12, 22}, 78.22, 15.65,
                                SolarDay::Polar::night},
                      SolarCase{"a_23_hour_day", "Europe/Berlin", {2025, 3, 30}, 52.5, 13.4, SolarDay::Polar::none},
                      SolarCase{"civil_twilight_in_a_polar_night", "Europe/Oslo", {2025, 12, 15}, 70.0, 25.0,
                                SolarDay::Polar::night},
                      SolarCase{"southern_winter_far_from_the_meridian", "America/Argentina/Ushuaia", {2025, 6, 21},
                                -54.8, -68.3, SolarDay::Polar::none}),
    [](const ::testing::TestParamInfo<SolarCase>& info) { return std::string(info.param.name); });

// At the equinox day and night are nearly equal, but sunrise counts from -0.833°. At 45° north
// that adds about 9 minutes of daylight, hence the tolerance of 15.
TEST(SolarDayTest, an_equinox_day_is_ordered_and_symmetric_about_noon) {
    const QTimeZone utc = QTimeZone::utc();
    const SolarDay day(QDateTime(QDate(2025, 3, 20), QTime(9, 0), utc), utc, 45, 0);
    ASSERT_TRUE(day.sunrise && day.sunset && day.civilDawn && day.civilDusk);
    ASSERT_TRUE(day.goldenHourMorning && day.goldenHourEvening);
    EXPECT_NEAR(double(day.sunrise->secsTo(*day.sunset)), 12 * 3600, 15 * 60);
    EXPECT_NEAR(double(day.sunrise->secsTo(day.solarNoon)), double(day.solarNoon.secsTo(*day.sunset)), 60);
    // A golden hour's lower and upper are instants in time order, morning and evening alike. In
    // the morning they lie on either side of sunrise.
    EXPECT_LT(*day.civilDawn, day.goldenHourMorning->lower);
    EXPECT_LT(day.goldenHourMorning->lower, *day.sunrise);
    EXPECT_LT(*day.sunrise, day.goldenHourMorning->upper);
    EXPECT_LT(day.goldenHourMorning->upper, day.solarNoon);
    EXPECT_LT(day.solarNoon, day.goldenHourEvening->lower);
    EXPECT_LT(*day.sunset, day.goldenHourEvening->upper);
    EXPECT_LT(day.goldenHourEvening->upper, *day.civilDusk);
}

// At 78° north in late June the Sun's lowest height is about 23.4 - 12 = 11.4°, so it stays above
// the limits of twilight and golden hour.
TEST(SolarDayTest, polar_extremes_have_no_crossings) {
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime june(QDate(2025, 6, 25), QTime(12, 0), utc);
    const SolarDay day(june, utc, 78, 15);
    EXPECT_FALSE(day.goldenHourMorning || day.goldenHourEvening || day.civilDawn || day.civilDusk);
    for (double sample : day.elevationSamples)
        EXPECT_GT(sample, 6);
    // At a pole the height hardly changes within a day, and the cosine of the latitude is
    // practically zero, so hour-angle formulas that divide by it break down.
    const SolarDay northPole(june, utc, 90, 0);
    EXPECT_EQ(northPole.polar, SolarDay::Polar::day);
    EXPECT_FALSE(northPole.sunrise || northPole.civilDawn || northPole.goldenHourMorning);
    const SolarDay southPole(june, utc, -90, 0);
    EXPECT_EQ(southPole.polar, SolarDay::Polar::night);
    // This day has civil twilight, yet neither golden hour is expected.
    const SolarDay winter(QDateTime(QDate(2025, 12, 15), QTime(12, 0), utc), utc, 70, 25);
    EXPECT_FALSE(winter.goldenHourMorning || winter.goldenHourEvening);
    const SolarDay december(QDateTime(QDate(2025, 12, 22), QTime(12, 0), utc), utc, 78, 15);
    for (double sample : december.elevationSamples)
        EXPECT_LT(sample, 0);
}

TEST(SolarDayTest, a_daylight_saving_day_spreads_its_samples_over_its_length) {
    const QTimeZone berlin("Europe/Berlin");
    const SolarDay shortDay(QDateTime(QDate(2025, 3, 30), QTime(12, 0), berlin), berlin, 52.5, 13.4);
    EXPECT_EQ(shortDay.dayStart.secsTo(shortDay.dayEnd), 23 * 3600);
    const SolarDay longDay(QDateTime(QDate(2025, 10, 26), QTime(12, 0), berlin), berlin, 52.5, 13.4);
    EXPECT_EQ(longDay.dayStart.secsTo(longDay.dayEnd), 25 * 3600);
    // The last sample is at the next midnight, so it matches the elevation asked for there.
    EXPECT_NEAR(longDay.elevationSamples.back(), SolarDay::elevation(longDay.dayEnd, 52.5, 13.4), 1e-9);
    // Sample 48 is the middle of 25 hours, 12.5 hours after midnight. The clock went back in
    // between, so it shows 11:30 there.
    EXPECT_NEAR(longDay.elevationSamples[48],
                SolarDay::elevation(longDay.dayStart.addSecs(qint64(12.5 * 3600)), 52.5, 13.4), 1e-9);
}

TEST(SolarDayTest, the_noon_chosen_is_the_one_nearest_the_middle_of_the_local_day) {
    // Western Spain keeps Central European time: its noon comes well after 12:00 on the clock.
    const QTimeZone madrid("Europe/Madrid");
    // The time 00:30 is chosen on purpose: the noon of 30 June is about 10 hours back and that of
    // 1 July about 14 hours ahead. Taking the noon nearest to the given time would land on the
    // wrong date.
    const SolarDay day(QDateTime(QDate(2025, 7, 1), QTime(0, 30), madrid), madrid, 42.9, -8.5);
    const QDateTime localNoon = day.solarNoon.toTimeZone(madrid);
    EXPECT_EQ(localNoon.date(), QDate(2025, 7, 1));
    EXPECT_GT(localNoon.time(), QTime(14, 0));
    EXPECT_LT(localNoon.time(), QTime(14, 45));
    // A place near the date line, in a zone on the other side of it, still gets a noon within 12 hours of the
    // middle of its day.
    const QTimeZone kiritimati("Pacific/Kiritimati");
    // The zone is 14 hours ahead of UTC while the longitude corresponds to about 10.5 hours behind
    // it. The local 1 July begins at 10:00 UTC on 30 June, so a noon taken from the UTC date of
    // the day's end would be a day off.
    const SolarDay far(QDateTime(QDate(2025, 7, 1), QTime(12, 0), kiritimati), kiritimati, 1.9, -157.4);
    const QDateTime middle = far.dayStart.addSecs(far.dayStart.secsTo(far.dayEnd) / 2);
    EXPECT_LE(std::abs(middle.secsTo(far.solarNoon)), 12 * 3600);
}

} // namespace
} // namespace quayline
