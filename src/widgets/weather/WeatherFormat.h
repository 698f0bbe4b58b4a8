#pragma once

#include "settings/store/WidgetTemperatureUnit.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quayline {

// How a weather view writes what it shows: the temperature unit, the time zone of times of day, and the instant
// it treats as the present. Views build one per render.
struct WeatherFormat {
    WidgetTemperatureUnit unit = WidgetTemperatureUnit::system;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QDateTime now;

    // The hour alone, with the AM/PM marker where the locale writes one ("14", "2 PM").
    QString hourLabel(const QDateTime& date) const;
    // The locale's short time of day ("06:42", "6:42 AM").
    QString shortTime(const QDateTime& date) const;
};

} // namespace quayline
