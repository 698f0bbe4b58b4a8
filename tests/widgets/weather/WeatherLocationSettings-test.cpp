/*
 * Checks how stored widget options turn into weather location settings: a value counts only if it
 * has the expected kind, and whatever is absent or unusable keeps its default. Each case pairs a
 * stored map with the whole settings object it must give, so a change to one field cannot disturb
 * another unnoticed.
 */
#include "widgets/framework/WeatherLocationSettings.h"

#include "widgets/framework/WidgetOptionValues.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct SettingsCase {
    const char* name;
    WidgetOptionMap stored;
    WeatherLocationSettings expected;
};

class WeatherLocationSettingsReading : public testing::TestWithParam<SettingsCase> {};

TEST_P(WeatherLocationSettingsReading, counts_only_stored_values_of_the_expected_kind) {
    WidgetOptionValues options;
    options.stored = GetParam().stored;
    EXPECT_EQ(WeatherLocationSettings(options), GetParam().expected);
}

// Current location on, coordinates zero, no name and the system unit: what three of the four cases
// must come back to.
const WeatherLocationSettings defaults{true, 0, 0, {}, WidgetTemperatureUnit::system};

// In the wrong-kind case, the number 0 does not switch the current location off, the text "52.5"
// is not parsed into a latitude, and the number 1 does not pick a unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherLocationSettingsReading,
    testing::Values(
        SettingsCase{"nothing_stored_follows_the_current_location", {}, defaults},
        SettingsCase{"a_stored_place",
                     {{"useCurrentLocation", WidgetOptionValue::fromBool(false)},
                      {"locationLat", WidgetOptionValue::fromNumber(52.52)},
                      {"locationLon", WidgetOptionValue::fromNumber(13.405)},
                      {"locationName", WidgetOptionValue::fromString("Berlin, Germany")},
                      {"temperatureUnit", WidgetOptionValue::fromString("fahrenheit")}},
                     {false, 52.52, 13.405, "Berlin, Germany", WidgetTemperatureUnit::fahrenheit}},
        SettingsCase{"numbers_and_strings_in_the_wrong_place",
                     {{"useCurrentLocation", WidgetOptionValue::fromNumber(0)},
                      {"locationLat", WidgetOptionValue::fromString("52.5")},
                      {"temperatureUnit", WidgetOptionValue::fromNumber(1)}},
                     defaults},
        SettingsCase{"an_unknown_unit", {{"temperatureUnit", WidgetOptionValue::fromString("kelvin")}}, defaults}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
