/*
 * Checks which symbol name the client gives for a weather condition by day and by night, and that
 * the symbol catalog holds both. Each row of the table at the end becomes a test of its own, named
 * after the row, so a failure points straight at the condition. The test asks the client twice,
 * once with the day flag set and once without, and compares the answers with the row.
 */
#include "core/SymbolCatalog.h"
#include "widgets/weather/WeatherClient.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The symbol of each condition by day and by night, written out here apart from the client's table, so a row
// changed or shifted there shows.
struct ConditionSymbolRow {
    // Used as the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    WeatherCondition condition;
    const char* day;
    const char* night; // null: the day's symbol
};

class WeatherConditionSymbolTable : public testing::TestWithParam<ConditionSymbolRow> {};

TEST_P(WeatherConditionSymbolTable, names_the_day_and_night_symbols_and_both_draw) {
    const ConditionSymbolRow& row = GetParam();
    const QString day = WeatherClient::conditionSymbol(row.condition, true);
    const QString night = WeatherClient::conditionSymbol(row.condition, false);
    EXPECT_EQ(day, QString::fromLatin1(row.day));
    // A row without a night symbol expects the same name both times: rain gives cloud.rain.fill by
    // day and by night, while clear changes from sun.max.fill to moon.stars.fill.
    EXPECT_EQ(night, QString::fromLatin1(row.night ? row.night : row.day));
    // Matching the table is not enough, because a name could agree with its row and still be
    // absent from the catalog.
    EXPECT_TRUE(SymbolCatalog::has(day)) << row.day;
    EXPECT_TRUE(SymbolCatalog::has(night)) << night.toStdString();
}

using C = WeatherCondition;
// Nothing here forces the table to be complete, so a new condition is tested only once it has a
// row. The last row takes the number after wintryMix and expects the plain cloud. That works only
// while wintryMix is the last enumerator: with another one added behind it, the row would test
// that condition instead of an unknown one, and the cast has to move on to the new last value.
INSTANTIATE_TEST_SUITE_P(
    Conditions, WeatherConditionSymbolTable,
    testing::Values(
        ConditionSymbolRow{"blizzard", C::blizzard, "wind.snow", nullptr},
        ConditionSymbolRow{"blowingDust", C::blowingDust, "sun.dust.fill", "moon.dust.fill"},
        ConditionSymbolRow{"blowingSnow", C::blowingSnow, "wind.snow", nullptr},
        ConditionSymbolRow{"breezy", C::breezy, "wind", nullptr},
        ConditionSymbolRow{"clear", C::clear, "sun.max.fill", "moon.stars.fill"},
        ConditionSymbolRow{"cloudy", C::cloudy, "cloud.fill", nullptr},
        ConditionSymbolRow{"drizzle", C::drizzle, "cloud.drizzle.fill", nullptr},
        ConditionSymbolRow{"flurries", C::flurries, "cloud.snow.fill", nullptr},
        ConditionSymbolRow{"foggy", C::foggy, "cloud.fog.fill", nullptr},
        ConditionSymbolRow{"freezingDrizzle", C::freezingDrizzle, "cloud.sleet.fill", nullptr},
        ConditionSymbolRow{"freezingRain", C::freezingRain, "cloud.sleet.fill", nullptr},
        ConditionSymbolRow{"frigid", C::frigid, "thermometer.snowflake", nullptr},
        ConditionSymbolRow{"hail", C::hail, "cloud.hail.fill", nullptr},
        ConditionSymbolRow{"haze", C::haze, "sun.haze.fill", "moon.haze.fill"},
        ConditionSymbolRow{"heavyRain", C::heavyRain, "cloud.heavyrain.fill", nullptr},
        ConditionSymbolRow{"heavySnow", C::heavySnow, "cloud.snow.fill", nullptr},
        ConditionSymbolRow{"hot", C::hot, "thermometer.sun.fill", nullptr},
        ConditionSymbolRow{"hurricane", C::hurricane, "hurricane", nullptr},
        ConditionSymbolRow{"isolatedThunderstorms", C::isolatedThunderstorms, "cloud.bolt.fill", nullptr},
        ConditionSymbolRow{"mostlyClear", C::mostlyClear, "sun.max.fill", "moon.stars.fill"},
        ConditionSymbolRow{"mostlyCloudy", C::mostlyCloudy, "cloud.sun.fill", "cloud.moon.fill"},
        ConditionSymbolRow{"partlyCloudy", C::partlyCloudy, "cloud.sun.fill", "cloud.moon.fill"},
        ConditionSymbolRow{"rain", C::rain, "cloud.rain.fill", nullptr},
        ConditionSymbolRow{"scatteredThunderstorms", C::scatteredThunderstorms, "cloud.bolt.rain.fill", nullptr},
        ConditionSymbolRow{"sleet", C::sleet, "cloud.sleet.fill", nullptr},
        ConditionSymbolRow{"smoky", C::smoky, "smoke.fill", nullptr},
        ConditionSymbolRow{"snow", C::snow, "cloud.snow.fill", nullptr},
        ConditionSymbolRow{"strongStorms", C::strongStorms, "cloud.bolt.rain.fill", nullptr},
        // At night the plain snow cloud, no moon; the showers get one.
        ConditionSymbolRow{"sunFlurries", C::sunFlurries, "sun.snow.fill", "cloud.snow.fill"},
        ConditionSymbolRow{"sunShowers", C::sunShowers, "sun.rain.fill", "cloud.moon.rain.fill"},
        ConditionSymbolRow{"thunderstorms", C::thunderstorms, "cloud.bolt.rain.fill", nullptr},
        ConditionSymbolRow{"tropicalStorm", C::tropicalStorm, "tropicalstorm", nullptr},
        ConditionSymbolRow{"windy", C::windy, "wind", nullptr},
        ConditionSymbolRow{"wintryMix", C::wintryMix, "cloud.sleet.fill", nullptr},
        // A condition the table does not know yet.
        ConditionSymbolRow{"a_later_condition", static_cast<C>(static_cast<int>(C::wintryMix) + 1), "cloud.fill",
                           nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
