#pragma once

#include "platform/Result.h"
#include "widgets/framework/WeatherLocationSettings.h"
#include "widgets/framework/WidgetWeather.h"

#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// Cached and fetched weather for a weather widget's location settings, over the application's weather client.
class WidgetWeatherSource {
public:
    // The weather, or the client's error as the user reads it.
    using WeatherResult = platform::Result<WidgetWeather, QString>;

    virtual ~WidgetWeatherSource() = default;

    // What the client holds fresh for these settings, without side effects or network use: stored coordinates
    // first when both are non-zero, else the place resolved for the current location or the time zone in the last
    // ten minutes, and then only a forecast younger than ten minutes.
    virtual std::optional<WidgetWeather> cachedWeather(const WeatherLocationSettings& settings) const = 0;
    // Resolves the place, takes its fresh forecast or fetches one, and answers it named after the place; later, on
    // the main thread.
    virtual void weather(const WeatherLocationSettings& settings, std::function<void(WeatherResult)> done) = 0;

protected:
    WidgetWeatherSource() = default;
};

} // namespace quayline
