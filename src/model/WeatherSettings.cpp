/*
 * Converts the weather settings to a JSON object and back, one key per field.
 */
#include "model/WeatherSettings.h"

#include "model/LenientJsonReader.h"

namespace quayline {

// All five keys are written even when a field holds its default. Their spellings must stay in step
// with those in `fromJson`, or a saved value would not be found again.
QJsonObject WeatherSettings::toJson() const {
    return {{QStringLiteral("temperatureUnit"), StoredJson::fromOption(temperatureUnit)},
            {QStringLiteral("useCurrentLocation"), useCurrentLocation},
            {QStringLiteral("locationLat"), locationLat},
            {QStringLiteral("locationLon"), locationLon},
            {QStringLiteral("locationName"), locationName}};
}

std::optional<WeatherSettings> WeatherSettings::fromJson(const QJsonObject& object, QString* error) {
    WeatherSettings settings;
    LenientJsonReader reader(object);
    reader.read("temperatureUnit", settings.temperatureUnit);
    reader.read("useCurrentLocation", settings.useCurrentLocation);
    reader.read("locationLat", settings.locationLat);
    reader.read("locationLon", settings.locationLon);
    reader.read("locationName", settings.locationName);
    return reader.finish(settings, error);
}

} // namespace quayline
