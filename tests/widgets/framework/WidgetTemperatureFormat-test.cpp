/*
 * Checks the text made from a temperature and the equality of weather records. The table of cases
 * names its units outright, while the test of the system unit switches the process's default
 * locale and puts the old one back at the end.
 */
#include "widgets/framework/WidgetTemperatureFormat.h"
#include "widgets/framework/WidgetWeather.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace quayline {
namespace {

struct TemperatureCase {
    const char* name;
    WidgetTemperatureUnit unit;
    // Given in Celsius whatever the unit; the formatter converts. For example, 37 in Fahrenheit is
    // 37 * 1.8 + 32 = 98.6, shown as 99°.
    double celsius;
    const char* expected;
};

class WidgetTemperatureText : public ::testing::TestWithParam<TemperatureCase> {};

TEST_P(WidgetTemperatureText, rounds_halves_away_from_zero_with_the_degree_sign_alone) {
    // The degree sign is not ASCII, so the expected text has to be decoded as UTF-8.
    EXPECT_EQ(formatTemperature(GetParam().unit, GetParam().celsius), QString::fromUtf8(GetParam().expected));
}

using Unit = WidgetTemperatureUnit;
// The signs matter here: -21.5 goes away from zero to -22, while -0.4 rounds to zero and must not
// keep its minus. At -40 the two scales meet, as -40 * 1.8 + 32 = -40. A value that is no number
// shows dashes in place of digits.
INSTANTIATE_TEST_SUITE_P(Cases, WidgetTemperatureText,
                         ::testing::Values(TemperatureCase{"celsius_down", Unit::celsius, 21.4, "21°"},
                                           TemperatureCase{"celsius_half_up", Unit::celsius, 21.5, "22°"},
                                           TemperatureCase{"celsius_no_minus_zero", Unit::celsius, -0.4, "0°"},
                                           TemperatureCase{"celsius_negative_half", Unit::celsius, -21.5, "-22°"},
                                           TemperatureCase{"fahrenheit_freezing", Unit::fahrenheit, 0, "32°"},
                                           TemperatureCase{"fahrenheit_minus_forty", Unit::fahrenheit, -40, "-40°"},
                                           TemperatureCase{"fahrenheit_body", Unit::fahrenheit, 37, "99°"},
                                           TemperatureCase{"thousands_unseparated", Unit::celsius, 1234, "1234°"},
                                           TemperatureCase{"not_a_number", Unit::celsius, qQNaN(), "--°"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetTemperatureText, the_system_unit_follows_the_current_locale) {
    // A default-constructed QLocale is the current default, so this keeps the one to restore.
    // Without the restore, later tests in the process would run with the last locale set here.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatTemperature(Unit::system, 20), QString::fromUtf8("68°"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatTemperature(Unit::system, 20), QString::fromUtf8("20°"));
    // Same language as the first case but another country: the territory decides the unit, so 20
    // stays 20° and does not become 68°.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(formatTemperature(Unit::system, 20), QString::fromUtf8("20°"));
    QLocale::setDefault(before);
}

TEST(WidgetWeather, records_differ_by_one_hourly_flag_and_an_absent_value_is_not_zero) {
    WidgetWeather a;
    a.hourly = {{QDateTime::fromSecsSinceEpoch(0), 12, "sun.max", true}};
    WidgetWeather b = a;
    EXPECT_EQ(a, b);
    // b is a copy of a, so this flag is the only difference between the two.
    b.hourly[0].isDay = false;
    EXPECT_NE(a, b);
    WidgetWeather c = a;
    // a leaves its UV index unset, and an index of 0 is a real reading that must not compare equal
    // to none.
    c.uvIndex = 0;
    EXPECT_NE(c, a);
    EXPECT_EQ(a, a) << "an absent UV index equals itself";
}

} // namespace
} // namespace quayline
