#pragma once

#include "settings/store/WidgetTemperatureUnit.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quayline {

// How a weather view writes what it shows: the unit, the time zone of times of day, and the moment it treats
// as now. Views make one per render and pass it down.
struct WeatherFormat {
    WidgetTemperatureUnit unit = WidgetTemperatureUnit::system;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QDateTime now;

    // The hour of `date` in the time zone, as the current locale writes an hour alone: "3 PM", or "15" where the
    // locale counts 24 hours.
    QString hourLabel(const QDateTime& date) const;
};

} // namespace quayline
