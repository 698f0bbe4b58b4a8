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

INSTANTIATE_TEST_SUITE_P(Weather, WidgetSymbolNames,
                         testing::Values(SymbolName{"weather", "cloud"}, SymbolName{"weather", "cloud.fill"},
                                         SymbolName{"weather", "sun.max.fill"},
                                         SymbolName{"weatherTile", "arrow.up"},
                                         SymbolName{"weatherTile", "arrow.down"}));

TEST(WeatherConditionSymbolNames, every_condition_has_a_picture_by_day_and_by_night) {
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
