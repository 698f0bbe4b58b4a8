#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// Weather at one place as the weather widgets get it. Temperatures are in degrees Celsius.
struct WidgetWeather {
    struct Day {
        QDateTime date; // its identity
        QString symbolName;
        double highCelsius = 0;
        double lowCelsius = 0;
        QString conditionDescription;
        bool operator==(const Day&) const = default;
    };
    struct Hour {
        QDateTime date; // its identity
        double temperatureCelsius = 0;
        QString symbolName;
        bool isDay = true;
        bool operator==(const Hour&) const = default;
    };

    QString locationName;
    double latitude = 0;
    double longitude = 0;
    double temperatureCelsius = 0;
    std::optional<double> feelsLikeCelsius; // none: the service did not give it
    double highCelsius = 0;
    double lowCelsius = 0;
    QString conditionDescription;
    QString symbolName;
    std::optional<int> humidity; // percent
    std::optional<double> windSpeedKmh;
    std::optional<double> uvIndex;
    bool isDay = true;
    std::vector<Day> daily;
    std::vector<Hour> hourly;

    // Field by field; a value the service did not give is none in both.
    bool operator==(const WidgetWeather&) const = default;
};

} // namespace quayline
