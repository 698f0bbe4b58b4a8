#include "widgets/weather/WeatherFormat.h"

#include <QLocale>
#include <QRegularExpression>

namespace quayline {

QString WeatherFormat::hourLabel(const QDateTime& date) const {
    const QLocale locale;
    const QTime time = (timeZone.isValid() ? date.toTimeZone(timeZone) : date.toLocalTime()).time();
    // The locale's own time format tells whether it writes a day-period marker.
    const bool twelveHours = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return locale.toString(time, twelveHours ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString WeatherFormat::shortTime(const QDateTime& date) const {
    // Some locales' short format carries seconds, which a time of day here never shows.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    const QLocale locale;
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return locale.toString((timeZone.isValid() ? date.toTimeZone(timeZone) : date.toLocalTime()).time(), format);
}

} // namespace quayline
