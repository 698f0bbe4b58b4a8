/*
 * Connects a widget's weather options to the refresh loader: it takes what the source has cached
 * as the first state, hands over a fetch for later ones, and passes each state the loader reports
 * to the face's content callback.
 */
#include "widgets/weather/WeatherLiveLoader.h"

#include "widgets/weather/WeatherClient.h"

namespace quayline {

WeatherLiveLoader::WeatherLiveLoader(const BuiltInWidgetContext& context, WidgetVisibilityView& visibility,
                                     Content content)
    : m_settings(context.options) {
    std::optional<WidgetWeather> initial;
    std::optional<WeatherRefreshLoader<WidgetWeather>::Fetch> fetch;
    if (const std::shared_ptr<WidgetWeatherSource> source = context.services.weather) {
        initial = source->cachedWeather(m_settings);
        // The fetch holds the shared source and its own copy of the settings, so it relies on
        // neither the context nor this object when it runs later.
        fetch = [source, settings = m_settings](std::function<void(WidgetWeatherSource::WeatherResult)> done) {
            source->weather(settings, std::move(done));
        };
    }
    m_loader = std::make_unique<WeatherRefreshLoader<WidgetWeather>>(
        visibility, *context.services.clock, *context.services.scheduler, std::move(initial), std::nullopt,
        std::move(fetch), [content = std::move(content)](const State& state, std::optional<double>) {
            if (content) content(state);
        });
}

QString WeatherLiveLoader::placeIdentity(const WeatherLocationSettings& settings) {
    // Stored coordinates are ignored here, so editing them does not change the identity while the
    // current location is in use.
    if (settings.useCurrentLocation) return QStringLiteral("current");
    return WeatherClient::coordinateText(settings.latitude) + QLatin1Char(',') +
           WeatherClient::coordinateText(settings.longitude);
}

} // namespace quayline
