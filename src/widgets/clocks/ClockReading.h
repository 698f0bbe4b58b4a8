#pragma once

#include "widgets/clocks/ClockStyleSettings.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace quayline {

// One moment read in one zone, with the texts every clock face writes of it.
struct ClockReading {
    QDateTime date;
    QTimeZone timeZone;
    bool use24Hour = false;
    int hour = 0; // 0…23 in the zone
    int minute = 0;
    int second = 0;

    ClockReading() = default;
    ClockReading(const QDateTime& date, const ClockStyleSettings& settings);
    ClockReading(const QDateTime& date, const QTimeZone& zone, bool use24Hour);

    // The moment as a time of the reading's zone.
    QDateTime zoned() const { return date.toTimeZone(timeZone); }
    // 24-hour: "07"; otherwise 1…12 without a leading zero ("12" at midnight and noon).
    QString hourText() const;
    // The flip and pixel clocks' hour: two digits in both modes ("01"…"12" in 12-hour mode).
    QString paddedHourText() const;
    // Hour text, minute and second: "7:05:09".
    QString timeText() const;
    // Hour text and minute: "7:05".
    QString hourMinuteText() const;
    // The locale's AM or PM symbol in 12-hour mode; none in 24-hour mode or when the locale has none.
    std::optional<QString> periodText() const;

    bool operator==(const ClockReading&) const = default;
};

} // namespace quayline
