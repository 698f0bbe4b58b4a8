#pragma once

#include "widgets/clocks/ClockReading.h"

#include <QString>
#include <QTimeZone>

namespace quayline {

// One city of the world clock at one moment, compared with the local zone.
struct WorldClockEntry {
    QString identifier; // as configured ("Europe/London")
    ClockReading reading;
    int offset = 0;      // seconds: the city's offset from GMT less the local one, at the moment
    int dayRelation = 0; // the city's calendar day less the local one

    WorldClockEntry() = default;
    WorldClockEntry(const QString& identifier, const QDateTime& date, const QTimeZone& zone, bool use24Hour,
                    const QTimeZone& local = QTimeZone::systemTimeZone());

    // The part after the last "/" with "_" as spaces: "New York".
    static QString cityName(const QString& identifier);
    // Initials of up to three words, else the first three letters, upper-cased: NY, LON, PAP.
    static QString cityAbbreviation(const QString& cityName);
    // "+9h", "-3:30h", "+0:45h"; "Local" for no difference.
    static QString offsetLabel(int offset);

    QString cityName() const { return cityName(identifier); }
    QString cityAbbreviation() const { return cityAbbreviation(cityName()); }
    QString timeText() const { return reading.hourMinuteText(); }
    std::optional<QString> periodText() const { return reading.periodText(); }
    QString dayLabel() const;
    QString offsetLabel() const { return offsetLabel(offset); }
    // The day label and the offset label: "Tomorrow, +9h".
    QString fullDetail() const;
    // Day from 6:00 to 17:59 in the city.
    bool isDay() const { return reading.hour >= 6 && reading.hour < 18; }

    bool operator==(const WorldClockEntry&) const = default;
};

} // namespace quayline
