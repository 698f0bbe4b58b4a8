/*
 * Turns a moment into hour or time-of-day text, read in the format's own time zone, or in local
 * time when that zone is not valid.
 */
#include "widgets/weather/WeatherFormat.h"

#include "core/SharedFormatting.h"

#include <QLocale>

namespace quayline {

QString WeatherFormat::hourLabel(const QDateTime& date) const {
    const QLocale locale;
    const QTime time = (timeZone.isValid() ? date.toTimeZone(timeZone) : date.toLocalTime()).time();
    // The locale's own time format tells whether it writes a day-period marker.
    const bool twelveHours = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    // A short format such as "h:mm AP" holds an "a", so 15:00 becomes "3 PM"; "HH:mm" holds none,
    // so it becomes "15", and five in the morning "05".
    return locale.toString(time, twelveHours ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString WeatherFormat::shortTime(const QDateTime& date) const {
    return shortTimeText((timeZone.isValid() ? date.toTimeZone(timeZone) : date.toLocalTime()).time());
}

} // namespace quayline
