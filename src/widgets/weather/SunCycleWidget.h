#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetWeather.h"
#include "widgets/weather/WeatherLoadState.h"
#include "widgets/weather/SunCycleSnapshot.h"
#include "widgets/weather/WeatherFormat.h"

#include <optional>

namespace quayline {

// The weather widget's "Sun Cycle" style ("sunCycle"): where the Sun stands in today's course at the widget's
// place, with sunrise and sunset, and in longer slots the daylight and the time to the next of them; a click opens
// the day's events. The place is the loaded weather's, else the stored one (0, 0 counts as none).
class SunCycleWidget : public BuiltInWidgetModule {
public:
    struct Place {
        double latitude = 0;
        double longitude = 0;
        QString name;
        bool operator==(const Place&) const = default;
    };

    QString id() const override { return QStringLiteral("sunCycle"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("sun.horizon"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::weather; }
    QStringList keywords() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The loaded weather's place when it has coordinates, else the stored place when the current location is off.
    static std::optional<Place> resolvePlace(const WeatherLoadState<WidgetWeather>& state,
                                             const BuiltInWidgetContext& context);
    // In the system's time zone.
    static SunCycleSnapshot makeSnapshot(const QDateTime& now, const Place& place);
    static WeatherFormat formatFor(const BuiltInWidgetContext& context, const QDateTime& now);
    // "current", or the stored coordinates as "48.8566,2.3522".
    static QString placeIdentity(const BuiltInWidgetContext& context);
};

} // namespace quayline
