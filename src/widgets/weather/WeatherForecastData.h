#pragma once

#include "widgets/weather/WeatherCondition.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quayline {

// Conditions now at one place. Temperatures in degrees Celsius, wind in km/h. What a service does not give stays
// empty, and the views leave it out.
struct WeatherSnapshot {
    double temperature = 0;
    std::optional<double> feelsLike;
    QString conditionDescription;
    QString symbolName;
    double highTemperature = 0;
    double lowTemperature = 0;
    std::optional<std::int64_t> humidity; // percent
    std::optional<double> windSpeed;
    std::optional<double> uvIndex;
    bool isDay = true;
    QString locationName; // empty as decoded; the views name the place themselves
    WeatherCondition condition = WeatherCondition::clear;

    bool operator==(const WeatherSnapshot&) const = default;
};

// One day of the forecast, identified by its date; its symbol is always the day form.
struct DayForecast {
    QDateTime date;
    QString symbolName;
    double highTemperature = 0;
    double lowTemperature = 0;
    QString conditionDescription;

    bool operator==(const DayForecast&) const = default;
};

// One coming hour, identified by its date.
struct HourForecast {
    QDateTime date;
    double temperature = 0;
    QString symbolName;
    WeatherCondition condition = WeatherCondition::clear;
    bool isDay = true;

    bool operator==(const HourForecast&) const = default;
};

// A forecast as every weather view shows it: at most 5 days and 24 coming hours.
struct WeatherForecastData {
    static constexpr std::size_t maximumDays = 5;
    static constexpr std::size_t maximumHours = 24;

    WeatherSnapshot current;
    std::vector<DayForecast> daily;
    std::vector<HourForecast> hourly; // none earlier than the moment the reply was mapped

    bool operator==(const WeatherForecastData&) const = default;
};

} // namespace quayline
