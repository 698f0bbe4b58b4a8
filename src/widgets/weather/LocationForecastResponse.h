#pragma once

#include "widgets/weather/WeatherCondition.h"
#include "widgets/weather/WeatherForecastData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>
#include <vector>

namespace quayline {

// A public point forecast's GeoJSON reply (hourly, then six-hourly, times in UTC), decoded: every field may be
// absent, a figure beyond what the weather can be counts as absent, and an entry without a time or a temperature
// is left out. Pure, for any thread.
struct LocationForecastResponse {
    struct Entry {
        QDateTime time;                         // UTC
        double airTemperature = 0;              // °C
        std::optional<double> relativeHumidity; // percent
        std::optional<double> windSpeed;        // m/s
        std::optional<double> uvIndex;
        std::optional<QString> nextHourSymbol;
        std::optional<QString> nextSixHoursSymbol;
        std::optional<QString> nextTwelveHoursSymbol;
        std::optional<double> sixHoursMaximum; // °C
        std::optional<double> sixHoursMinimum;

        bool operator==(const Entry&) const = default;
    };

    // Far more than the service's ten days; a longer series is cut there.
    static constexpr std::size_t maximumEntries = 400;

    std::vector<Entry> series; // in time order, each time once

    bool operator==(const LocationForecastResponse&) const = default;

    // The reply, or the decoder's reason; a reply without one usable entry does not decode.
    static std::variant<LocationForecastResponse, QString> decode(const QByteArray& json);

    // A symbol code ("lightrainshowers_night") as a condition, and whether it names day: its "_day" suffix is day,
    // "_night" and "_polartwilight" (the Sun below the horizon) are not; none for a code without a suffix.
    struct Symbol {
        WeatherCondition condition = WeatherCondition::clear;
        std::optional<bool> isDay;
        bool operator==(const Symbol&) const = default;
    };
    // None for a code that is not the service's.
    static std::optional<Symbol> symbol(const QString& code);

    // Steadman's apparent temperature for shade (the non-radiation form the Australian Bureau of Meteorology
    // publishes): AT = Ta + 0.33 e - 0.70 ws - 4.00, e the water vapour pressure in hPa from the humidity.
    static double apparentTemperature(double celsius, double humidityPercent, double windMetresPerSecond);

    // The forecast the views draw, at the place (for day and night where a code does not say) and with its days
    // counted in `zone`: now from the last entry not after `now` (else the first), hours from `now` on, days from
    // today on, each dated at its local noon. Wind in km/h.
    WeatherForecastData forecastData(const QDateTime& now, const QTimeZone& zone, double latitude,
                                     double longitude) const;
};

} // namespace quayline
