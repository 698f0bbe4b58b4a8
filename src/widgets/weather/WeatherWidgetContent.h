#pragma once

#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/weather/WeatherForecastData.h"
#include "widgets/weather/WeatherRefreshLoader.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class WeatherClient;
class WeatherSceneCrossfade;

// The face of a "weather" slot: the weather scene edge to edge and over it, in white, the temperature and, as the
// slot grows longer, the high and low and the condition. It shows what the weather client's cache holds at once
// (or the clear-day sky, faded, with no text), refreshes when it comes on screen and every 15 minutes while seen,
// and fades to each new snapshot. Once data is shown a failure keeps it; with none, the faded sky says
// "Weather unavailable".
class WeatherWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr double emptyOpacity = 0.4;
    static constexpr double updateDuration = 0.6; // seconds, before the animation speed

    struct Inputs {
        QSizeF size;
        bool isVertical = false;
        WidgetTemperatureUnit temperatureUnit = WidgetTemperatureUnit::system;
        bool useCurrentLocation = true;
        double locationLat = 0;
        double locationLon = 0;
        QString locationName;
        double cornerRadius = 0; // the card's corners, which the scene keeps
    };

    // How the tile gets its weather: the cache's answer now, and a refresh that answers once. Unset: none.
    struct Source {
        std::function<std::optional<WeatherSnapshot>()> cached;
        std::function<void(std::function<void(std::optional<WeatherSnapshot>)>)> fetch; // none: it failed
    };

    WeatherWidgetContent(platform::Platform& platform, Inputs inputs, Source source, QObject* parent = nullptr);
    ~WeatherWidgetContent() override;

    // The tile's source over the weather client: the cached snapshot of the place the settings name, and a refresh
    // that resolves the place, takes a fresh cached forecast or fetches and stores one, and falls back to a cached
    // forecast of any age when the fetch fails. A failure to resolve the place answers nothing.
    static Source clientSource(WeatherClient& client, const Inputs& inputs);

    // The place the loader belongs to: "true" or "false" for the current location, "-", latitude "," longitude.
    static QString locationIdentity(const Inputs& inputs);

    // The readout's layout in a slot.
    struct Readout {
        enum class Kind { compact, verticalLong, horizontalLong };
        Kind kind = Kind::compact;
        bool showsCondition = false;
        double spacing = 0; // between the temperature and what follows
        bool operator==(const Readout&) const = default;
    };
    static Readout readout(QSizeF size, bool isVertical);

    // One text of the readout where it is drawn.
    struct ReadoutItem {
        enum class Role { temperature, condition, high, low };
        Role role = Role::temperature;
        QString text;
        QString symbol; // before the text: "arrow.up", "arrow.down"; empty: none
        QFont font;
        QRectF rect;
        int maximumLines = 1;
    };
    static std::vector<ReadoutItem> readoutItems(const WeatherSnapshot& snapshot, const Inputs& inputs);

    const std::optional<WeatherSnapshot>& shown() const { return m_shown; }
    // The text over the faded sky while nothing is shown; none while the first load runs.
    const std::optional<QString>& failure() const { return m_failure; }
    const Inputs& inputs() const { return m_inputs; }
    WeatherSceneCrossfade& scene() { return *m_scene; }
    int fetchCount() const { return m_loader->fetchCount(); }

    void setLayout(QSizeF size, bool isVertical);
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void showScene(std::optional<double> animation);
    static void paintFailure(QPainter& painter, const QSizeF& size, const QString& text);

    platform::Platform& m_platform;
    Inputs m_inputs;
    Source m_source;
    std::optional<WeatherSnapshot> m_shown;
    std::optional<QString> m_failure;
    WeatherSceneCrossfade* m_scene = nullptr;
    std::unique_ptr<WeatherRefreshLoader<WeatherSnapshot>> m_loader;
};

} // namespace quayline
