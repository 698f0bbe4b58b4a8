#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace quayline {

// The remaining time of a focus timer: the seconds rounded up (negative as 0); minutes and seconds below an hour,
// hours and minutes from an hour on.
QString focusCountdownText(double seconds);
// Whole seconds rounded up, for clock texts: negative, not a number or past the 64-bit range gives 0 or the range's
// end, never undefined behaviour.
qint64 wholeSecondsUp(double seconds);

// The day key of a date's local day in `calendar`: "%04d-%02d-%02d" of its own year, month and day (a part the
// calendar does not give is 0). Gregorian keys sort as text in date order.
QString dayKeyString(const QDateTime& date, const QCalendar& calendar = QCalendar());
QString dayKeyString(const QDate& day, const QCalendar& calendar = QCalendar());
// The keys of the `count` days ending with the local day of `endingAt`, oldest first; empty for 0 or fewer.
QStringList recentDayKeys(int count, const QDateTime& endingAt, const QCalendar& calendar = QCalendar());
// The same days as local dates, each at the time of day of `endingAt`: days are stepped in the calendar, so a
// daylight-saving change keeps the time of day.
QList<QDateTime> recentDays(int count, const QDateTime& endingAt, const QCalendar& calendar = QCalendar());
// Elapsed time with hundredths (rounded down): "m:ss.hh" below an hour, "h:mm:ss.hh" from an hour; negative or
// not a number as 0.
QString stopwatchText(double seconds);

} // namespace quayline
