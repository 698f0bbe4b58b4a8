#pragma once

#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/WidgetVisibilityView.h"
#include "widgets/weather/WeatherForecastData.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

class WeatherClient;
class WeatherSceneCrossfade;

// The popover of the weather tile: over the same scene as the tile, the place, the temperature, how it feels, the
// condition and the day's low and high; below, five hours and the coming days. A click anywhere switches to the
// grid of every forecast hour and back. It shows what the cache holds at once and loads once each time it is
// shown: when the service is asked again is the weather client's to decide, as for the tile. Without a forecast it
// shows what the tile shows, the faded clear sky and, once a load failed, "Weather unavailable"; a failure
// replaces the title only while no place name is known.
class WeatherPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 280;
    static constexpr int headerHeight = 130;
    static constexpr int columns = 5;

    struct Settings {
        WidgetTemperatureUnit temperatureUnit = WidgetTemperatureUnit::system;
        bool useCurrentLocation = true;
        double locationLat = 0;
        double locationLon = 0;
        QString locationName;
    };

    // One load: `update` shows a forecast and place name as soon as they are known (several times, or never), then
    // `finish` once with the failure's description, or none on success.
    struct LoadCallbacks {
        std::function<void(std::optional<WeatherForecastData> forecast, std::optional<QString> name)> update;
        std::function<void(std::optional<QString> failure)> finish;
        // The line that credits the forecast's source; empty: none. May be unset.
        std::function<void(const QString& credit)> credit = {};
    };
    using Load = std::function<void(LoadCallbacks)>;

    WeatherPanel(platform::Platform& platform, Settings settings, std::optional<WeatherForecastData> forecast,
                 std::optional<QString> resolvedLocationName, QString placeholder, Load load,
                 QWidget* parent = nullptr);
    ~WeatherPanel() override;

    // A load over the weather client: resolve the place, show any cached forecast with its stored name, and fetch
    // unless the cache is fresh. Its failures show the client's descriptions.
    static Load clientLoad(WeatherClient& client, const Settings& settings);

    QString title() const;
    static QString hourLabel(const QDateTime& date, const QDateTime& now);
    static QString dayLabel(const QDateTime& date, const QDateTime& now);

    void toggleHourly();
    bool showHourly() const { return m_showHourly; }
    const std::optional<WeatherForecastData>& forecastData() const { return m_forecast; }
    const std::optional<QString>& resolvedLocationName() const { return m_resolvedName; }
    const std::optional<QString>& loadErrorMessage() const { return m_loadError; }
    // The small line at the foot that names where the forecasts come from, drawn with a forecast; empty: none.
    const QString& credit() const { return m_credit; }
    // What the panel says in place of a forecast: "Weather unavailable" once a load failed; none while it has a
    // forecast or the first load runs.
    std::optional<QString> unavailableText() const;
    void setCredit(const QString& credit);
    int loadCount() const { return m_loads; }
    bool isLoading() const { return m_loading; }
    // The hour cells on show: the hourly list's first five, every hour in the grid, or five placeholders for a
    // forecast without hours; none without a forecast.
    int hourCellCount() const;
    int dayRowCount() const;
    // Where the hour cells stand, in the panel's coordinates.
    std::vector<QRectF> hourCellRects() const;
    WeatherSceneCrossfade& scene() { return *m_scene; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void paintUnavailable(QPainter& painter, const QRectF& bounds);
    void showScene(bool animated);
    void updateHeight();
    QDateTime now() const;
    double gridTop() const;
    double creditHeight() const;
    double rowHeight() const;
    double cellHeight() const;
    int gridRows() const;

    platform::Platform& m_platform;
    Settings m_settings;
    std::optional<WeatherForecastData> m_forecast;
    std::optional<QString> m_resolvedName;
    std::optional<QString> m_loadError;
    QString m_placeholder;
    QString m_credit;
    Load m_load;
    bool m_showHourly = false;
    bool m_loading = false;
    int m_loads = 0;
    quint64 m_generation = 0; // a load of an earlier showing drops its answer
    WidgetVisibilityView m_visibility;
    WeatherSceneCrossfade* m_scene = nullptr;
};

} // namespace quayline
