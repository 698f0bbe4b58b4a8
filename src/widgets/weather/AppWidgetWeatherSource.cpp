/*
 * Turns the weather client's forecasts into the records widgets draw. A widget can ask for what
 * the cache holds at once, or request a refresh whose outcome arrives through a callback. Both
 * paths end in the same conversion, so a cached and a refreshed forecast look alike.
 */
#include "widgets/weather/AppWidgetWeatherSource.h"

#include <algorithm>

namespace quayline {

WidgetWeather AppWidgetWeatherSource::makeWidgetWeather(const WeatherForecastData& data,
                                                        const std::optional<QString>& name, double latitude,
                                                        double longitude) {
    const WeatherSnapshot& now = data.current;
    WidgetWeather weather;
    // A place without a name gives an empty string, not a missing one.
    weather.locationName = name.value_or(QString());
    weather.latitude = latitude;
    weather.longitude = longitude;
    weather.temperatureCelsius = now.temperature;
    // What the service did not give stays none: no view draws it, and the record still equals itself.
    weather.feelsLikeCelsius = now.feelsLike;
    weather.highCelsius = now.highTemperature;
    weather.lowCelsius = now.lowTemperature;
    weather.conditionDescription = now.conditionDescription;
    weather.symbolName = now.symbolName;
    // Percent, so any real humidity fits; a damaged one is clamped rather than wrapped.
    if (now.humidity) weather.humidity = int(std::clamp<std::int64_t>(*now.humidity, -1'000'000, 1'000'000));
    weather.windSpeedKmh = now.windSpeed;
    weather.uvIndex = now.uvIndex;
    weather.isDay = now.isDay;
    // Days and hours keep the order and number the forecast gave; nothing is sorted or filtered
    // here.
    for (const DayForecast& day : data.daily)
        weather.daily.push_back(
            {day.date, day.symbolName, day.highTemperature, day.lowTemperature, day.conditionDescription});
    for (const HourForecast& hour : data.hourly)
        weather.hourly.push_back({hour.date, hour.temperature, hour.symbolName, hour.isDay});
    return weather;
}

std::optional<WidgetWeather> AppWidgetWeatherSource::cachedWeather(const WeatherLocationSettings& settings) const {
    // Two lookups must both succeed: first a place from the settings, then a fresh forecast under
    // the key of its coordinates. Either one missing gives none.
    const auto place =
        m_client.immediatePlace(settings.useCurrentLocation, settings.name, settings.latitude, settings.longitude);
    if (!place) return std::nullopt;
    const auto immediate =
        m_client.freshCachedForecast(WeatherClient::forecastCacheKey(place->latitude, place->longitude), place->name);
    if (!immediate) return std::nullopt;
    return makeWidgetWeather(immediate->first, immediate->second, place->latitude, place->longitude);
}

void AppWidgetWeatherSource::weather(const WeatherLocationSettings& settings, std::function<void(WeatherResult)> done) {
    // The lambda captures only done and calls a static function, so it doesn't depend on this
    // object when the reply comes.
    m_client.refresh(settings.useCurrentLocation, settings.name, settings.latitude, settings.longitude,
                     [done = std::move(done)](const auto& refreshed) {
                         // A failure is passed on as its message text, with no weather.
                         if (!refreshed) return done(WeatherResult(refreshed.error().localizedDescription()));
                         const auto& [data, place] = refreshed.value();
                         done(WeatherResult(makeWidgetWeather(data, place.name, place.latitude, place.longitude)));
                     });
}

} // namespace quayline
