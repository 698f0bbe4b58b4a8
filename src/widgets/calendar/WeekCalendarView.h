#pragma once

#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace quayline {

// The "weekCalendar" face: the current week's days with their numbers, today circled in the accent colour, past
// days faded, and up to three dots per day for the colours of its events' calendars; in a square slot today's
// date block with today's dots. A plain drawing of a state at a time.
struct WeekCalendarView {
    enum class Kind { square, wide, tall };

    struct Day {
        QDateTime start;
        bool isToday = false;
        bool isPast = false;
        QRectF weekday; // the narrow weekday's frame
        QRectF circle;  // the S × S frame of the number, filled for today
        QList<QRectF> dots;
        QList<QColor> colors;
    };

    struct Layout {
        Kind kind = Kind::square;
        QList<Day> days;         // wide and tall
        QRectF dateBlock;        // square
        QList<QRectF> todayDots; // square
        QList<QColor> todayColors;
        std::optional<QRectF> monthHeader; // very long wide
        double dayFontBase = 0;
    };

    QSizeF size;
    bool isVertical = false;
    CalendarFamilyEventState state;
    QDateTime now;

    // The seven days of the week holding `now`, from the locale's first day, each at its start.
    static QList<QDateTime> weekDays(const QDateTime& now);
    // Whether the event falls on the day starting at `dayStart`: a zero-length one when it starts in the day, any
    // other when it starts before the next day and ends after this one's start.
    static bool fallsOn(const CalendarFamilyEvent& event, const QDateTime& dayStart);
    // Up to three distinct colours of the day's events, in the events' order.
    static QList<QColor> dayColors(const QList<CalendarFamilyEvent>& events, const QDateTime& dayStart);

    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
