#include "widgets/weather/WeatherFormat.h"

#include <QLocale>

namespace quayline {

QString WeatherFormat::hourLabel(const QDateTime& date) const {
    const QLocale locale;
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    return locale.toString(date.toTimeZone(timeZone), twelveHour ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString WeatherFormat::shortTime(const QDateTime& date) const {
    return QLocale().toString(date.toTimeZone(timeZone).time(), QLocale::ShortFormat);
}

} // namespace quayline
