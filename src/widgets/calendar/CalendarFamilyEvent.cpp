/*
 * Turns a store event into the record that calendar views show, and words its labels. from()
 * checks and fills the record; the label methods then only read it. Those that depend on the
 * present take `now` as an argument and the clock is not read here, so several labels can be made
 * for the same moment. Lead times go through roundedUpToMinute before the duration texts, which
 * cut down to whole units and would otherwise drop a started minute.
 */
#include "widgets/calendar/CalendarFamilyEvent.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

#include <charconv>
#include <cmath>

namespace quayline {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("CalendarFamilyEvent", text);
}

constexpr qint64 threeHours = 10800;
constexpr qint64 oneHour = 3600;

// Takes milliseconds and returns seconds that are a whole number of minutes: 60'000 gives 60,
// while 61'000 gives (61'000 + 59'999) / 60'000 = 2 minutes, so 120. Zero and negative spans give
// 0.
qint64 roundedUpToMinute(qint64 milliseconds) {
    if (milliseconds <= 0) return 0;
    return (milliseconds + 59'999) / 60'000 * 60;
}

QDateTime inZoneOf(const QDateTime& date, const QDateTime& now) {
    return date.toTimeZone(now.timeZone());
}

QString shortTime(const QDateTime& date, const QDateTime& now) {
    return shortTimeText(inZoneOf(date, now).time());
}

QString allDayText() {
    //: Calendar widget all-day label
    return tr("All day");
}

} // namespace

QString referenceSecondsText(const QDateTime& start) {
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    const double seconds = double(start.toMSecsSinceEpoch() - reference) / 1000.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length is taken from the end pointer it returns.
    // A start 90 seconds after the reference gives "90" and becomes "90.0" below; 90.5 seconds
    // stays "90.5".
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.')) text += QLatin1StringView(".0");
    return text;
}

std::optional<CalendarFamilyEvent> CalendarFamilyEvent::from(const CalendarStoreEvent& event, const QColor& accent) {
    if (!event.start || !event.end || !event.start->isValid() || !event.end->isValid()) return std::nullopt;
    CalendarFamilyEvent record;
    const QString& identifier = event.eventIdentifier.isEmpty() ? event.calendarItemIdentifier : event.eventIdentifier;
    // The start is part of the id, so occurrences that share an identifier but start at different
    // times stay distinct.
    record.id = identifier + u'|' + referenceSecondsText(*event.start);
    record.title = event.title.value_or(QString());
    record.start = *event.start;
    record.end = *event.end;
    record.isAllDay = event.isAllDay;
    // The colour is used only when the event has a calendar and that calendar has a colour; in any
    // other case the accent stands in.
    record.color = event.hasCalendar && event.calendarColor ? *event.calendarColor : accent;
    record.location = event.location;
    record.calendarTitle = event.hasCalendar ? event.calendarTitle : QString();
    record.meeting = MeetingLink::detect(event.url, event.location, event.hasNotes ? event.notes : std::nullopt);
    record.attendeeCount = std::max(0, event.attendeeCount);
    return record;
}

QString CalendarFamilyEvent::displayTitle() const {
    if (!title.isEmpty()) return title;
    //: Calendar widget fallback event title
    return tr("Untitled Event");
}

// A location that is a web address is not shown as such: with a detected meeting the provider's
// name replaces it, without one there is no location. The test ignores case and surrounding
// spaces.
std::optional<QString> CalendarFamilyEvent::displayLocation() const {
    if (!location) return std::nullopt;
    const QString trimmed = location->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (trimmed.toLower().startsWith(u"http")) {
        if (meeting) return meetingProviderDisplayName(meeting->provider);
        return std::nullopt;
    }
    return trimmed;
}

QString relativeDayLabel(const QDateTime& date, const QDateTime& now, bool abbreviatedWeekday) {
    const QDate day = inZoneOf(date, now).date();
    const QDate today = now.date();
    //: Calendar widget relative day
    if (day == today) return tr("Today");
    //: Calendar widget relative day
    if (day == today.addDays(1)) return tr("Tomorrow");
    const QLocale locale;
    // Stops at six days ahead, since a day seven days ahead has the same weekday name as today. On
    // a Monday, the coming Sunday is named, and the Monday after it gets month and day.
    if (today.daysTo(day) < 7)
        return locale.dayName(day.dayOfWeek(), abbreviatedWeekday ? QLocale::ShortFormat : QLocale::LongFormat);
    // Month and day in the locale's order, from its short date with the year and numeric month taken out.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The format serves only to find the order: "dd/MM/yyyy" has the day first and gives "5 Mar",
    // "M/d/yy" gives "Mar 5".
    const bool dayFirst = format.indexOf(u'd') >= 0 && format.indexOf(u'd') < format.indexOf(u'M');
    const QString month = locale.monthName(day.month(), QLocale::ShortFormat);
    const QString number = QString::number(day.day());
    return dayFirst ? number + u' ' + month : month + u' ' + number;
}

// Cuts down to one unit: 5400 seconds gives "1h", not "2h". A caller that wants rounding must do
// it first, as compactLabel does.
QString compactDurationText(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    if (seconds >= oneHour) return SafeLocalizedFormat::format("%lldh", qlonglong(seconds / oneHour));
    return SafeLocalizedFormat::format("%lldm", qlonglong(seconds / 60));
}

// A zero part is left out: 3900 seconds gives "1 hr, 5 min", 3600 gives "1 hr". Below one hour the
// minutes are shown even when they are 0.
QString durationText(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qlonglong hours = seconds / oneHour;
    const qlonglong minutes = seconds % oneHour / 60;
    if (hours > 0 && minutes > 0) return SafeLocalizedFormat::format("%lld hr, %lld min", hours, minutes);
    if (hours > 0) return SafeLocalizedFormat::format("%lld hr", hours);
    return SafeLocalizedFormat::format("%lld min", minutes);
}

QString CalendarFamilyEvent::relativeLabel(const QDateTime& now) const {
    const bool inProgress = start <= now && end > now;
    if (inProgress && isAllDay) return allDayText();
    if (inProgress)
        return SafeLocalizedFormat::format("Now, ends in %@", durationText(roundedUpToMinute(now.msecsTo(end))));
    const qint64 lead = roundedUpToMinute(now.msecsTo(start));
    // The comparison uses the rounded lead, so an event 2 hours, 59 minutes and 30 seconds away
    // already counts as three hours and is given by day and time.
    if (isAllDay || lead >= threeHours) {
        const QString day = relativeDayLabel(start, now, false);
        if (isAllDay) return day;
        return SafeLocalizedFormat::format("%@ at %@", day, shortTime(start, now));
    }
    return SafeLocalizedFormat::format("in %@", durationText(lead));
}

QString CalendarFamilyEvent::compactLabel(const QDateTime& now) const {
    if (start <= now && end > now)
        //: Calendar widget label for an event in progress
        return tr("Now");
    if (isAllDay) return relativeDayLabel(start, now, true);
    const qint64 lead = roundedUpToMinute(now.msecsTo(start));
    if (lead < oneHour) return compactDurationText(lead);
    // Rounds to the nearest hour before the duration text cuts: 1 hour 30 minutes is 1.5 and gives
    // "2h", 1 hour 29 minutes gives "1h". From three hours on, a clock time or a day is shown
    // instead.
    if (lead < threeHours) return compactDurationText(qint64(std::llround(double(lead) / oneHour)) * oneHour);
    if (inZoneOf(start, now).date() == now.date()) return shortTime(start, now);
    return relativeDayLabel(start, now, true);
}

QString CalendarFamilyEvent::timeRangeLabel() const {
    if (isAllDay) return allDayText();
    const QLocale locale;
    // An end before the start is treated as the start, so the range never runs backwards and
    // becomes a single time.
    const QDateTime last = std::max(start, end);
    const QString from = shortTimeText(start.time(), locale);
    // The end is moved into the start's zone so that both times are read on the same clock.
    const QString to = shortTimeText(last.toTimeZone(start.timeZone()).time(), locale);
    if (from == to) return from;
    return from + QStringLiteral(" \u2013 ") + to;
}

} // namespace quayline
