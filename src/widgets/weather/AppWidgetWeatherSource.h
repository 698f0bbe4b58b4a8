#pragma once

#include "widgets/framework/WidgetWeatherSource.h"
#include "widgets/weather/WeatherClient.h"

namespace quayline {

// The weather handed to widgets, over the application's weather client, which outlives it.
class AppWidgetWeatherSource final : public WidgetWeatherSource {
public:
    explicit AppWidgetWeatherSource(WeatherClient& client)
        : m_client(client) {}

    std::optional<WidgetWeather> cachedWeather(const WeatherLocationSettings& settings) const override;
    void weather(const WeatherLocationSettings& settings, std::function<void(WeatherResult)> done) override;

    // A forecast as widgets get it, named after its place.
    static WidgetWeather makeWidgetWeather(const WeatherForecastData& data, const std::optional<QString>& name,
                                           double latitude, double longitude);

private:
    WeatherClient& m_client;
};

} // namespace quayline
