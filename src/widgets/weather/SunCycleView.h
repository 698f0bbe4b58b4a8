#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/weather/SunCycleSnapshot.h"
#include "widgets/weather/WeatherFormat.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

class QPainter;

namespace quayline {

// The sun cycle's dock face: a sky for the Sun's elevation, the day's curve, and the sunrise and sunset times (a
// square slot the next of them), with the daylight and the time to the next event in longer slots.
struct SunCycleView {
    enum class Arrangement { square, wide, tall };

    WidgetLayout layout;
    SunCycleSnapshot snapshot;
    WeatherFormat format;

    Arrangement arrangement() const;
    // The sky's top and bottom colours for an elevation in degrees.
    static std::array<QColor, 2> skyColors(double elevation);
    // The next sunrise or sunset after `now` today, if any.
    static std::optional<QDateTime> nextEvent(const SunCycleSnapshot& snapshot);
    // Sunset - sunrise when both exist, else 0.
    static double daylight(const SolarDay& day);
    // Hours and minutes as "9h 41m", leading zero units dropped ("41m", "0m"); negative as 0.
    static QString durationText(double seconds);
    // "Polar day", "Polar night", or empty.
    static QString polarText(SolarDay::Polar polar);

    void paint(QPainter& painter) const;
};

} // namespace quayline
