/*
 * Fills the settings from a map of stored options, looking each one up independently, so a missing
 * or mistyped option costs only its own field.
 */
#include "widgets/framework/WeatherLocationSettings.h"

#include "widgets/framework/WidgetOptionValues.h"

namespace quayline {

WeatherLocationSettings::WeatherLocationSettings(const WidgetOptionValues& options) {
    // Gives null for a missing key, which leaves the member at its default initializer; a value of
    // the wrong kind gets the same default through value_or.
    const auto stored = [&](const char* key) -> const WidgetOptionValue* {
        const auto found = options.stored.find(QString::fromLatin1(key));
        return found == options.stored.end() ? nullptr : &found->second;
    };
    if (const auto* value = stored("useCurrentLocation"))
        useCurrentLocation = value->boolValue().value_or(true);
    if (const auto* value = stored("locationLat")) latitude = value->numberValue().value_or(0);
    if (const auto* value = stored("locationLon")) longitude = value->numberValue().value_or(0);
    if (const auto* value = stored("locationName")) name = value->stringValue().value_or(QString());
    // A text that names no known unit falls back to the system unit, just as a missing one does.
    if (const auto* value = stored("temperatureUnit"))
        if (const auto text = value->stringValue())
            unit = OptionEnumeration<WidgetTemperatureUnit>::fromRawValue(*text).value_or(WidgetTemperatureUnit::system);
}

} // namespace quayline
