#include "widgets/weather/WeatherClient.h"

#include "BuildInfo.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace quayline {
namespace {

// Rounded half away from zero; a value with no 64-bit integer form (not finite, or too large) counts as 0.
std::int64_t roundedPercent(double value) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18) return 0;
    return static_cast<std::int64_t>(rounded);
}

double roundedTo(double value, double scale) {
    return std::round(value * scale) / scale;
}

} // namespace

QString WeatherClient::configuredHost() {
    return QString::fromUtf8(BuildInfo::weatherHost);
}

QUrl WeatherClient::forecastURL(const QString& host) {
    if (host.isEmpty()) return {};
    const QUrl url(QStringLiteral("https://") + host + QStringLiteral("/v3/weather"), QUrl::StrictMode);
    // A host carrying a path, a query or a user part would send the request somewhere else than it names.
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String("/v3/weather") || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

WeatherForecastData WeatherClient::makeForecastData(const ForecastResponse& response, const QDateTime& now) {
    WeatherForecastData data;
    const ForecastResponse::WireCurrent& wire = response.current;
    const WeatherCondition condition = weatherConditionFromCode(wire.conditionCode);
    data.current = WeatherSnapshot{wire.temperature,
                                   wire.feelsLike,
                                   weatherConditionDescription(condition),
                                   conditionSymbol(condition, wire.isDay),
                                   wire.high,
                                   wire.low,
                                   roundedPercent(wire.humidity),
                                   wire.windSpeed,
                                   wire.uvIndex,
                                   wire.isDay,
                                   QString(),
                                   condition};

    for (const ForecastResponse::WireDay& day : response.daily) {
        if (data.daily.size() == WeatherForecastData::maximumDays) break;
        const std::optional<QDateTime> date = ForecastResponse::parseDate(day.date);
        if (!date) continue;
        const WeatherCondition dayCondition = weatherConditionFromCode(day.conditionCode);
        data.daily.push_back({*date, conditionSymbol(dayCondition, true), day.high, day.low,
                              weatherConditionDescription(dayCondition)});
    }

    for (const ForecastResponse::WireHour& hour : response.hourly) {
        if (data.hourly.size() == WeatherForecastData::maximumHours) break;
        const std::optional<QDateTime> date = ForecastResponse::parseDate(hour.date);
        if (!date || *date < now) continue;
        const WeatherCondition hourCondition = weatherConditionFromCode(hour.conditionCode);
        data.hourly.push_back(
            {*date, hour.temperature, conditionSymbol(hourCondition, hour.isDay), hourCondition, hour.isDay});
    }
    return data;
}

WeatherClient::ForecastResult WeatherClient::judgeForecastReply(int httpStatus, const QByteArray& body,
                                                                const QDateTime& now) {
    if (httpStatus <= 0) return WeatherError::of(WeatherError::Case::invalidResponse);
    if (httpStatus != 200) {
        if (const std::optional<QString> message = ForecastResponse::decodeErrorMessage(body))
            return WeatherError::server(*message);
        return WeatherError::of(WeatherError::Case::invalidResponse);
    }
    auto decoded = ForecastResponse::decode(body);
    if (const auto* reason = std::get_if<QString>(&decoded)) return WeatherError::platform(*reason);
    return makeForecastData(std::get<ForecastResponse>(decoded), now);
}

QString WeatherClient::coordinateText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString WeatherClient::forecastCacheKey(double latitude, double longitude) {
    return coordinateText(roundedTo(latitude, 100)) + QLatin1Char(',') + coordinateText(roundedTo(longitude, 100));
}

QString WeatherClient::defaultLocationName(const QByteArray& timeZoneId) {
    const QString identifier = QString::fromUtf8(timeZoneId);
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = pieces.isEmpty() ? identifier : pieces.last();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name.isEmpty() ? QStringLiteral("New York") : name;
}

} // namespace quayline
