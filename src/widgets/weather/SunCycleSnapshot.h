#pragma once

#include "widgets/weather/SolarDay.h"

#include <QDateTime>
#include <QString>

namespace quayline {

// What every sun-cycle view draws: the day holding `now` in the system's time zone, the Sun's elevation then, and
// the place's name (may be empty).
struct SunCycleSnapshot {
    SolarDay day;
    QDateTime now;
    double elevation = 0; // degrees
    QString placeName;
};

} // namespace quayline
