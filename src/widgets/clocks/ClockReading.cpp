/*
 * Splits a moment into hour, minute and second for one zone at construction; the text methods then
 * only format those stored numbers. The hour is kept in 24-hour form throughout and converted when
 * text is made.
 */
#include "widgets/clocks/ClockReading.h"

#include <QLocale>

namespace quayline {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Midnight and noon both read as 12, and 13 becomes 1.
int twelveHour(int hour) {
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

} // namespace

ClockReading::ClockReading(const QDateTime& moment, const ClockStyleSettings& settings)
    : ClockReading(moment, settings.timeZone, settings.use24Hour) {}

ClockReading::ClockReading(const QDateTime& moment, const QTimeZone& zone, bool twentyFourHour)
    : date(moment)
    , timeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone())
    , use24Hour(twentyFourHour) {
    // An invalid moment has no components: they stay 0.
    if (!moment.isValid()) return;
    // Uses the member, where an invalid zone has already been replaced by the system's.
    const QTime time = moment.toTimeZone(timeZone).time();
    hour = time.hour();
    minute = time.minute();
    second = time.second();
}

QString ClockReading::hourText() const {
    return use24Hour ? twoDigits(hour) : QString::number(twelveHour(hour));
}

// Differs from hourText() only in 12-hour form, where 7 gives "07" instead of "7".
QString ClockReading::paddedHourText() const {
    return twoDigits(use24Hour ? hour : twelveHour(hour));
}

QString ClockReading::timeText() const {
    return hourText() + u':' + twoDigits(minute) + u':' + twoDigits(second);
}

QString ClockReading::hourMinuteText() const {
    return hourText() + u':' + twoDigits(minute);
}

std::optional<QString> ClockReading::periodText() const {
    if (use24Hour) return std::nullopt;
    const QLocale locale;
    const QString symbol = hour < 12 ? locale.amText() : locale.pmText();
    // An empty locale symbol is reported as no period, so callers have a single case to check.
    if (symbol.isEmpty()) return std::nullopt;
    return symbol;
}

} // namespace quayline
