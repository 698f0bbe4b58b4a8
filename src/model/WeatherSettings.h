#pragma once

#include "settings/store/WidgetTemperatureUnit.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// The weather widget's own settings; every field has its default when absent from the stored object.
struct WeatherSettings {
    WidgetTemperatureUnit temperatureUnit = WidgetTemperatureUnit::system;
    bool useCurrentLocation = true;
    double locationLat = 0; // degrees
    double locationLon = 0;
    QString locationName;

    QJsonObject toJson() const;
    static std::optional<WeatherSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const WeatherSettings&) const = default;
};

} // namespace quayline
