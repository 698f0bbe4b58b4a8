#include "widgets/weather/WeatherFormat.h"

#include <QLocale>
#include <QRegularExpression>

namespace quayline {

QString WeatherFormat::hourLabel(const QDateTime& date) const {
    const QLocale locale;
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    return locale.toString(date.toTimeZone(timeZone), twelveHour ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString WeatherFormat::shortTime(const QDateTime& date) const {
    // Some locales' short format carries seconds, which a time of day here never shows.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    const QLocale locale;
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return locale.toString(date.toTimeZone(timeZone).time(), format);
}

} // namespace quayline
