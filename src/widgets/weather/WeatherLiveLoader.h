#pragma once

#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/WeatherLocationSettings.h"
#include "widgets/framework/WidgetWeather.h"
#include "widgets/weather/WeatherRefreshLoader.h"

#include <memory>

namespace quayline {

// A weather-family module face's loader: its place and unit from the instance's options, the weather from the
// context's weather source, cached first. Without a source it shows "Weather unavailable" and never fetches.
// Updates are not animated. A face whose place can change makes a new loader for the new place.
class WeatherLiveLoader {
public:
    using State = WeatherLoadState<WidgetWeather>;
    using Content = std::function<void(const State& state)>;

    // Needs the context's clock and scheduler.
    WeatherLiveLoader(const BuiltInWidgetContext& context, WidgetVisibilityView& visibility, Content content);

    const WeatherLocationSettings& settings() const { return m_settings; }
    const State& state() const { return m_loader->state(); }
    // "current" for the current location, else the stored coordinates joined by a comma.
    static QString placeIdentity(const WeatherLocationSettings& settings);

private:
    WeatherLocationSettings m_settings;
    std::unique_ptr<WeatherRefreshLoader<WidgetWeather>> m_loader;
};

} // namespace quayline
