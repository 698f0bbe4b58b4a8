#pragma once

#include "platform/Result.h"
#include "widgets/weather/ForecastResponse.h"
#include "widgets/weather/WeatherCondition.h"
#include "widgets/weather/WeatherError.h"
#include "widgets/weather/WeatherForecastData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace quayline {

// The weather service client: forecasts for a coordinate, the place to show, and the small in-memory caches
// every weather view reads first.
class WeatherClient {
public:
    using ForecastResult = platform::Result<WeatherForecastData, WeatherError>;

    // The build's weather service host (QUAYLINE_WEATHER_HOST), empty by default.
    static QString configuredHost();
    // "https://<host>/v3/weather"; empty when the host is empty or does not make an https address.
    static QUrl forecastURL(const QString& host = configuredHost());

    static QString conditionSymbol(WeatherCondition condition, bool isDay) {
        return weatherConditionSymbol(condition, isDay);
    }
    // The decoded reply as records: at most 5 days, and at most 24 hours none earlier than `now`.
    static WeatherForecastData makeForecastData(const ForecastResponse& response, const QDateTime& now);
    // The forecast, or why there is none, of an answer with that status and body.
    static ForecastResult judgeForecastReply(int httpStatus, const QByteArray& body, const QDateTime& now);

    // Both coordinates rounded to two decimals, halves away from zero, joined by ",": "40.71,-74.01".
    static QString forecastCacheKey(double latitude, double longitude);
    // The shortest decimal text that reads back as the same number, always with a fraction ("40.0").
    static QString coordinateText(double value);
    // The last piece of the time zone's identifier with "_" as spaces ("New York"); "New York" when empty.
    static QString defaultLocationName(const QByteArray& timeZoneId);
};

} // namespace quayline
