/*
 * Checks that the symbol names listed here, and those WeatherClient::conditionSymbol returns, are
 * present in SymbolCatalog. The fixed names run through one parameterised test fed by a list per
 * widget, while the weather conditions are walked by enum value, once for day and once for night.
 * The cases share no state.
 */
#include "core/SymbolCatalog.h"
#include "widgets/weather/WeatherClient.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Every symbol a widget face or panel draws by name has a picture; a name without one draws nothing.
struct SymbolName {
    const char* family;
    const char* name;
};

class WidgetSymbolNames : public testing::TestWithParam<SymbolName> {};

TEST_P(WidgetSymbolNames, resolve_in_the_symbol_catalogue) {
    EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(GetParam().name))) << GetParam().name;
}

// The first argument keeps this list's tests apart from the other lists' in the test names, so
// sun.max.fill can stand both here and under SunCycle.
INSTANTIATE_TEST_SUITE_P(Weather, WidgetSymbolNames,
                         testing::Values(SymbolName{"weather", "cloud"}, SymbolName{"weather", "cloud.fill"},
                                         SymbolName{"weather", "sun.max.fill"},
                                         SymbolName{"weatherTile", "arrow.up"},
                                         SymbolName{"weatherTile", "arrow.down"}));

INSTANTIATE_TEST_SUITE_P(
    SunCycle, WidgetSymbolNames,
    testing::Values(SymbolName{"sunCycle", "sun.horizon"}, SymbolName{"sunCycle", "sunrise.fill"},
                    SymbolName{"sunCycle", "sunset.fill"}, SymbolName{"sunCycle", "sun.max.fill"},
                    SymbolName{"sunCycle", "moon.stars.fill"}, SymbolName{"sunCycle", "hourglass"},
                    SymbolName{"sunCycle", "sun.horizon.fill"}, SymbolName{"sunCycle", "moon.haze.fill"},
                    SymbolName{"sunCycle", "sun.haze.fill"}));

INSTANTIATE_TEST_SUITE_P(Battery, WidgetSymbolNames,
                         testing::Values(SymbolName{"battery", "battery.0"}, SymbolName{"battery", "battery.25"},
                                         SymbolName{"battery", "battery.50"}, SymbolName{"battery", "battery.75"},
                                         SymbolName{"battery", "battery.100"}, SymbolName{"battery", "bolt.fill"}));

TEST(WeatherConditionSymbolNames, every_condition_has_a_picture_by_day_and_by_night) {
    // Covers the whole enum only while its values run from 0 without gaps and wintryMix is the
    // last; a condition placed after it would go unchecked until this bound moves.
    for (int i = 0; i <= static_cast<int>(WeatherCondition::wintryMix); ++i) {
        const auto condition = static_cast<WeatherCondition>(i);
        for (const bool isDay : {true, false}) {
            const QString symbol = WeatherClient::conditionSymbol(condition, isDay);
            EXPECT_TRUE(SymbolCatalog::has(symbol)) << symbol.toStdString();
        }
    }
}

} // namespace
} // namespace quayline
