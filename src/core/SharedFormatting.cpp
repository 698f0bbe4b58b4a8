#include "core/SharedFormatting.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace quayline {

QString formatClockDuration(qint64 seconds, bool showHours) {
    const qint64 s = std::max<qint64>(seconds, 0);
    if (showHours && s >= 3600) return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    return QString::asprintf("%lld:%02lld", s / 60, s % 60);
}

QString formatDurationSeconds(double seconds, bool showHours) {
    qint64 whole = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        const double floored = std::floor(seconds);
        whole = floored >= double(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(floored);
    }
    return formatClockDuration(whole, showHours);
}

QString formatPercent(double fraction) {
    const double value = std::isnan(fraction) || fraction < 0 ? 0 : fraction;
    const QLocale locale;
    // Halves go to the even neighbour, as number formatters round by default.
    const double percent = std::nearbyint(value * 100);
    return locale.toString(percent, 'f', 0) + locale.percent();
}

QString fileTimestamp(const QDateTime& date) {
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

QString shortTimeFormat(const QLocale& locale) {
    // The seconds field and the separator before it.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

QString shortTimeText(QTime time, const QLocale& locale) {
    return locale.toString(time, shortTimeFormat(locale));
}

} // namespace quayline
