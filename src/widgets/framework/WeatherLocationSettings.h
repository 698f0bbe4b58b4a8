#pragma once

#include "settings/store/WidgetTemperatureUnit.h"

#include <QString>

namespace quayline {

struct WidgetOptionValues;

// Where a weather-family widget takes its weather from, and the unit it shows, read from its options.
struct WeatherLocationSettings {
    bool useCurrentLocation = true;
    double latitude = 0; // 0 when no place is stored
    double longitude = 0;
    QString name;
    WidgetTemperatureUnit unit = WidgetTemperatureUnit::system;

    WeatherLocationSettings() = default;
    WeatherLocationSettings(bool useCurrentLocation, double latitude, double longitude, QString name,
                            WidgetTemperatureUnit unit)
        : useCurrentLocation(useCurrentLocation)
        , latitude(latitude)
        , longitude(longitude)
        , name(std::move(name))
        , unit(unit) {}
    // Only stored values of the expected kind count; an instance without location options follows the current
    // location.
    explicit WeatherLocationSettings(const WidgetOptionValues& options);

    bool operator==(const WeatherLocationSettings&) const = default;
};

} // namespace quayline
