/*
 * Compares a city's time with the local one and turns the result into short labels. The
 * constructor works out the offset in seconds and the day difference once, and the label methods
 * only format those stored values.
 */
#include "widgets/clocks/WorldClockEntry.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quayline {

WorldClockEntry::WorldClockEntry(const QString& id, const QDateTime& date, const QTimeZone& zone, bool use24Hour,
                                 const QTimeZone& local)
    : identifier(id)
    , reading(date, zone, use24Hour) {
    // Both offsets are taken at the same instant, so daylight saving in either zone is included. A
    // city at UTC+9 seen from UTC gives 32400.
    offset = zone.offsetFromUtc(date) - local.offsetFromUtc(date);
    const QDate cityDay = date.toTimeZone(zone).date();
    const QDate localDay = date.toTimeZone(local).date();
    // Positive when the city is already on a later date. An invalid date on either side counts as
    // the same day.
    dayRelation = cityDay.isValid() && localDay.isValid() ? int(localDay.daysTo(cityDay)) : 0;
}

QString WorldClockEntry::cityName(const QString& identifier) {
    const QStringList parts = identifier.split(u'/', Qt::SkipEmptyParts);
    QString city = parts.isEmpty() ? identifier : parts.last();
    return city.replace(u'_', u' ');
}

QString WorldClockEntry::cityAbbreviation(const QString& cityName) {
    static const QRegularExpression separators(QStringLiteral("[ -]"));
    const QStringList words = cityName.split(separators, Qt::SkipEmptyParts);
    // "London" becomes LON, while "Port-au-Prince" splits at its hyphens and becomes PAP.
    if (words.size() < 2) return cityName.left(3).toUpper();
    QString initials;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, words.size()); ++i)
        initials += words[i].front();
    return initials.toUpper();
}

QString WorldClockEntry::offsetLabel(int offset) {
    //: World clock: city shares the local time zone
    if (offset == 0) return QCoreApplication::translate("WorldClockEntry", "Local");
    const QString sign = offset > 0 ? QStringLiteral("+") : QStringLiteral("-");
    // Widened before abs, because the lowest int has no positive counterpart in int.
    const qint64 magnitude = std::abs(qint64(offset));
    const qint64 hours = magnitude / 3600;
    const qint64 rest = magnitude % 3600;
    // For -12600 the magnitude splits into 3 hours and 1800 seconds, giving "-3:30". A remainder
    // under a minute is dropped, so only the hours are shown.
    const QString inner = rest >= 60 ? sign + QStringLiteral("%1:%2").arg(hours).arg(rest / 60, 2, 10, QLatin1Char('0'))
                                     : sign + QString::number(hours);
    return SafeLocalizedFormat::format("%@h", inner);
}

QString WorldClockEntry::dayLabel() const {
    //: World clock day relative to local
    if (dayRelation >= 1) return QCoreApplication::translate("WorldClockEntry", "Tomorrow");
    //: World clock day relative to local
    if (dayRelation < 0) return QCoreApplication::translate("WorldClockEntry", "Yesterday");
    //: World clock day relative to local
    return QCoreApplication::translate("WorldClockEntry", "Today");
}

QString WorldClockEntry::fullDetail() const {
    return SafeLocalizedFormat::format("%@, %@", dayLabel(), offsetLabel());
}

} // namespace quayline
