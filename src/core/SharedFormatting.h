#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quayline {

// "m:ss", or "h:mm:ss" when hours are shown and the time reaches an hour; without hours the minutes run on
// (3725 seconds read 62:05). Negative times read as 0.
QString formatClockDuration(qint64 seconds, bool showHours);
// The same for a time in seconds, rounded down; NaN and infinities read as 0.
QString formatDurationSeconds(double seconds, bool showHours);
// A fraction as a percentage in the current locale's percent style, whole unless told otherwise (0.42 gives 42%
// in English, 42 % in German, %42 in Turkish); negative values and NaN read as 0, halves go to the even neighbour.
QString formatPercent(double fraction, int fractionDigits = 0);
// A local time stamp for file names, the same in every locale: "2026-03-03 at 14.05.09".
QString fileTimestamp(const QDateTime& date);
// The locale's short time format without its seconds (the C locale's short form is "HH:mm:ss"), its hour style and
// day period kept.
QString shortTimeFormat(const QLocale& locale = QLocale());
// A time of day in that format: "12:30", "12:30 PM".
QString shortTimeText(QTime time, const QLocale& locale = QLocale());
// The locale's own pattern for an abbreviated weekday, abbreviated month and day, in its long date's order and
// separators without the year and its words: "ddd, MMM d" in American English ("Mon, Jan 5"), "ddd, d. MMM" in
// German and Latvian. A month the long date writes as a number stays a number; a one-sign weekday goes in brackets
// ("M月d日(ddd)").
QString weekdayMonthDayFormat(const QLocale& locale = QLocale());
// The locale's narrow weekday name ("M" for Monday, day 1 to 7), for use in a date or, `standalone`, on its own. Where
// the locale's narrow names are numbers (the C locale's are 1 to 7), the first letter of its short name.
QString narrowDayName(int dayOfWeek, const QLocale& locale = QLocale(), bool standalone = false);

} // namespace quayline
