/*
 * Turns durations in seconds and local dates into text. A countdown rounds up while a stopwatch
 * rounds its hundredths down, and both read NaN and negative input as zero. Day lists are built as
 * dates first and then passed one by one through dayKeyString, so keys and dates made from the
 * same arguments line up.
 */
#include "widgets/clocks/FocusTexts.h"

#include "core/SharedFormatting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

qint64 wholeSecondsUp(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) return 0;
    const double up = std::ceil(seconds);
    // The largest qint64 becomes 2^63 as a double, one past the range, so equality must saturate
    // too; casting that value would be undefined.
    if (up >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    return qint64(up);
}

QString focusCountdownText(double seconds) {
    const qint64 whole = wholeSecondsUp(seconds);
    // The branch looks at the rounded value: 3599.2 becomes 3600 and already reads 1:00, in hours
    // and minutes.
    if (whole < 3600) return formatClockDuration(whole, true);
    return QString::asprintf("%lld:%02lld", whole / 3600, (whole % 3600) / 60);
}

QString dayKeyString(const QDateTime& date, const QCalendar& calendar) {
    return dayKeyString(date.toLocalTime().date(), calendar);
}

QString dayKeyString(const QDate& day, const QCalendar& calendar) {
    const QCalendar::YearMonthDay parts = calendar.partsFromDate(day);
    const auto part = [](int value) { return value == QCalendar::Unspecified ? 0 : value; };
    if (!parts.isValid()) return QString::asprintf("%04d-%02d-%02d", 0, 0, 0);
    return QString::asprintf("%04d-%02d-%02d", part(parts.year), part(parts.month), part(parts.day));
}

QList<QDateTime> recentDays(int count, const QDateTime& endingAt, const QCalendar&) {
    QList<QDateTime> days;
    if (count <= 0) return days;
    // Qt steps days by the Julian day, the same in every calendar; the calendar only names them.
    const QDateTime last = endingAt.toLocalTime();
    days.reserve(count);
    for (int offset = count - 1; offset >= 0; --offset) {
        const QDateTime day = last.addDays(-offset);
        if (day.isValid()) days.append(day);
    }
    return days;
}

QStringList recentDayKeys(int count, const QDateTime& endingAt, const QCalendar& calendar) {
    QStringList keys;
    for (const QDateTime& day : recentDays(count, endingAt, calendar))
        keys.append(dayKeyString(day, calendar));
    return keys;
}

QString stopwatchText(double seconds) {
    const double elapsed = std::isnan(seconds) ? 0 : std::max(seconds, 0.0);
    // 61.239 gives 6123 whole hundredths and so 23; infinity makes fmod return NaN, which is
    // printed as 00.
    const double hundredths = std::fmod(std::floor(elapsed * 100), 100.0);
    return formatDurationSeconds(elapsed, true) +
           QString::asprintf(".%02d", std::isfinite(hundredths) ? int(hundredths) : 0);
}

} // namespace quayline
