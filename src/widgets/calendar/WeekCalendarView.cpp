/*
 * Turns a size, an orientation, a set of events and a time into the week face, in two steps.
 * layout() works out every cell, circle and dot as a rectangle, and paint() calls it afresh and
 * draws the result, so nothing is cached between paints. Day boundaries are taken in the time zone
 * of `now`. Some font factors appear in both steps and have to be changed together, or the text
 * will no longer fit the measured frames.
 */
#include "widgets/calendar/WeekCalendarView.h"

#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QFont styled(WidgetTextStyle style, double base, QFont::Weight weight = QFont::Normal) {
    return widgetFont(scaledWidgetTextStyle(style, base), weight);
}

QString narrowWeekday(const QDateTime& day) {
    return narrowDayName(day.date().dayOfWeek());
}

// layout() measures this font to size the wide face's weekday row and paint() draws with it, so
// both must pass the same base.
QFont weekdayFont(double base) {
    return styled(WidgetTextStyle::caption2, base, QFont::DemiBold);
}

QFont dayNumberFont(double base, bool today) {
    return styled(WidgetTextStyle::caption, 0.95 * base, today ? QFont::Bold : QFont::Medium);
}

// A row or column of `count` dots of side d, 0.5 × d apart, starting at `origin`.
QList<QRectF> dotsFrom(QPointF origin, int count, double d, Qt::Orientation axis) {
    QList<QRectF> dots;
    for (int i = 0; i < count; ++i) {
        dots.append(QRectF(origin, QSizeF(d, d)));
        if (axis == Qt::Horizontal)
            origin.rx() += 1.5 * d;
        else
            origin.ry() += 1.5 * d;
    }
    return dots;
}

// The full extent of what dotsFrom() lays out, used for centring: three dots of side 4 take 3 × 4
// + 2 × 2 = 16. Without the check, a count of zero would give -0.5 × d and shift the origin.
double rowLength(int count, double d) {
    return count > 0 ? count * d + (count - 1) * 0.5 * d : 0;
}

} // namespace

QList<QDateTime> WeekCalendarView::weekDays(const QDateTime& now) {
    const QDate today = now.date();
    const int first = int(QLocale().firstDayOfWeek());
    // Adding 7 before the remainder keeps the step back within 0 to 6. On a Wednesday (3) with
    // weeks starting on Sunday (7), (3 - 7 + 7) % 7 = 3 days back; with Monday (1) first it is 2.
    const QDate start = today.addDays(-qint64((today.dayOfWeek() - first + 7) % 7));
    QList<QDateTime> days;
    for (int i = 0; i < 7; ++i) {
        const QDateTime day = start.addDays(i).startOfDay(now.timeZone());
        // A day without a valid start is left out, so callers must loop over the list's size and
        // not assume seven entries.
        if (day.isValid()) days.append(day);
    }
    return days;
}

bool WeekCalendarView::fallsOn(const CalendarFamilyEvent& event, const QDateTime& dayStart) {
    const QDateTime next = dayStart.date().addDays(1).startOfDay(dayStart.timeZone());
    if (!next.isValid()) return false;
    // An event without length needs its own test: one placed exactly at the day's start does not
    // end after it, so the general overlap test below would miss it.
    if (event.start == event.end) return event.start >= dayStart && event.start < next;
    // Both comparisons are strict, so an event ending exactly at midnight does not count for the
    // day that begins then.
    return event.start < next && event.end > dayStart;
}

// Dots stand for colours, not events: five events in one colour give a single dot.
QList<QColor> WeekCalendarView::dayColors(const QList<CalendarFamilyEvent>& events, const QDateTime& dayStart) {
    QList<QColor> colors;
    for (const CalendarFamilyEvent& event : events) {
        if (colors.size() >= 3) break;
        if (fallsOn(event, dayStart) && !colors.contains(event.color)) colors.append(event.color);
    }
    return colors;
}

WeekCalendarView::Layout WeekCalendarView::layout() const {
    Layout parts;
    const double w = size.width();
    const double h = size.height();
    const CalendarFamilyFaceShape shape = CalendarFamilyFaceShape::of(size, isVertical);
    const double m = shape.m;
    const bool veryLong = shape.veryLong;
    const QDateTime todayStart = now.date().startOfDay(now.timeZone());
    // Any shape that is neither compact nor tall is laid out as wide.
    parts.kind = shape.kind == CalendarFamilyFaceShape::Kind::compact ? Kind::square
                 : shape.kind == CalendarFamilyFaceShape::Kind::tall  ? Kind::tall
                                                                      : Kind::wide;

    if (parts.kind == Kind::square) {
        // paint() builds the same block with the same weight and factors. The height is measured
        // here, so a change to one must be made to the other.
        const CalendarFamilyDateBlock block{now, m, QFont::DemiBold, 0.6, 0.6};
        const double blockHeight =
            QFontMetricsF(block.weekdayFont()).height() + QFontMetricsF(block.dayFont()).height() - 1;
        const double d = 0.09 * m;
        const double spacing = 0.05 * m;
        // Room for a row of dots is reserved even when today has no events, so the date block
        // stays put when dots appear or vanish.
        const double top = (h - blockHeight - spacing - d) / 2;
        parts.dateBlock = QRectF(0, top, w, blockHeight);
        parts.todayColors = dayColors(state.events, todayStart);
        const double row = rowLength(int(parts.todayColors.size()), d);
        parts.todayDots = dotsFrom(QPointF((w - row) / 2, parts.dateBlock.bottom() + spacing),
                                   int(parts.todayColors.size()), d, Qt::Horizontal);
        return parts;
    }

    const QList<QDateTime> days = weekDays(now);
    if (parts.kind == Kind::tall) {
        const double padding = 0.1 * m;
        const double rowHeight = (h - 2 * padding) / 7;
        // The first term equals rowHeight, so a circle is never taller than its row and
        // neighbouring circles cannot overlap.
        const double s = std::min((h - 0.2 * m) / 7, 0.36 * m);
        const double spacing = 0.04 * m;
        const double weekdayWidth = 0.28 * m;
        const double dotsWidth = 0.08 * m;
        // Adds up the parts in the order they are placed below, so the whole row can be centred.
        // When s reaches its limit of 0.36 × m, the sum is 0.82 × m.
        const double rowWidth = weekdayWidth + spacing + s + 0.02 * m + spacing + dotsWidth;
        const double x = (w - rowWidth) / 2;
        // The floor keeps dots visible on narrow faces: at m = 40, 0.06 × m is only 2.4, so 2.5 is
        // used.
        const double d = std::max(2.5, (veryLong ? 0.055 : 0.06) * m);
        parts.dayFontBase = m;
        for (int i = 0; i < days.size(); ++i) {
            Day day;
            day.start = days[i];
            day.isToday = days[i].date() == now.date();
            // Compared with the start of today, not with `now`, so today itself is never marked as
            // past.
            day.isPast = days[i] < todayStart;
            const double middle = padding + (i + 0.5) * rowHeight;
            day.weekday = QRectF(x, middle - rowHeight / 2, weekdayWidth, rowHeight);
            day.circle = QRectF(day.weekday.right() + spacing, middle - s / 2, s, s);
            QList<QColor> colors = dayColors(state.events, days[i]);
            // Unless the face is very long, only the first colour is kept. Three stacked dots
            // would need a height of 4 × d.
            if (!veryLong && colors.size() > 1) colors = colors.mid(0, 1);
            day.colors = colors;
            const double column = rowLength(int(colors.size()), d);
            day.dots = dotsFrom(QPointF(day.circle.right() + 0.02 * m + spacing, middle - column / 2),
                                int(colors.size()), d, Qt::Vertical);
            parts.days.append(day);
        }
        return parts;
    }

    const double f = veryLong ? 0.1 : 0.05;
    const double header = veryLong ? 0.62 * m : 0;
    // The cell width is what remains after both margins and the header, split in seven. With w =
    // 400, m = 50 and no header, c = (400 - 5) / 7, about 56.4. The sizes below take the smaller
    // of a share of c and a share of m, so s = min(55.3, 19) = 19 and d = 3.75.
    const double c = (w - 2 * f * m - header) / 7;
    const double base = std::min(2.3 * c, m);
    const double s = std::min(0.98 * c, 0.38 * m);
    const double d = std::max(2.5, std::min(0.22 * c, 0.075 * m));
    const double spacing = 0.04 * m;
    const double weekdayHeight = QFontMetricsF(weekdayFont(0.9 * base)).height();
    // The dot row counts towards the height whether or not a day has dots, which keeps the
    // weekdays and numbers of all days on the same lines.
    const double column = weekdayHeight + spacing + s + spacing + d;
    const double top = (h - column) / 2;
    parts.dayFontBase = base;
    // The frame takes 0.9 of the reserved width and the rest is the gap before the first day.
    // paint() draws the month and year only when this is set.
    if (veryLong) parts.monthHeader = QRectF(f * m, 0, 0.9 * header, h);
    for (int i = 0; i < days.size(); ++i) {
        Day day;
        day.start = days[i];
        day.isToday = days[i].date() == now.date();
        day.isPast = days[i] < todayStart;
        const double left = f * m + header + i * c;
        day.weekday = QRectF(left, top, c, weekdayHeight);
        day.circle = QRectF(left + (c - s) / 2, day.weekday.bottom() + spacing, s, s);
        day.colors = dayColors(state.events, days[i]);
        const double row = rowLength(int(day.colors.size()), d);
        day.dots = dotsFrom(QPointF(left + (c - row) / 2, day.circle.bottom() + spacing), int(day.colors.size()), d,
                            Qt::Horizontal);
        parts.days.append(day);
    }
    return parts;
}

void WeekCalendarView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout parts = layout();
    const double m = std::min(size.width(), size.height());
    const QColor accent = calendarFamilyAccentColor();
    // Each way out of this method must restore the painter, including the early return for the
    // square face.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stops at the shorter of the two lists, and leaves the pen off and the brush changed, so
    // later drawing has to set its own.
    const auto drawDots = [&](const QList<QRectF>& dots, const QList<QColor>& colors) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < dots.size() && i < colors.size(); ++i) {
            painter.setBrush(colors[i]);
            painter.drawEllipse(dots[i]);
        }
    };
    if (parts.kind == Kind::square) {
        CalendarFamilyDateBlock{now, m, QFont::DemiBold, 0.6, 0.6}.paint(painter, parts.dateBlock, palette);
        drawDots(parts.todayDots, parts.todayColors);
        painter.restore();
        return;
    }
    if (parts.monthHeader) {
        const QRectF frame = *parts.monthHeader;
        const QString month = QLocale().monthName(now.date().month(), QLocale::ShortFormat).toUpper();
        const QString year = QLocale().toString(now.date(), QStringLiteral("yyyy"));
        const QFont monthFont = fittedFont(styled(WidgetTextStyle::caption, m, QFont::Bold), month, frame.width(), 0.5);
        const QFont yearFont = fittedFont(styled(WidgetTextStyle::caption2, 0.8 * m), year, frame.width(), 0.5);
        const double monthHeight = QFontMetricsF(monthFont).height();
        const double yearHeight = QFontMetricsF(yearFont).height();
        // Month and year are centred as one stacked block, so the top is found from their combined
        // height.
        const double top = frame.center().y() - (monthHeight + yearHeight) / 2;
        painter.setFont(monthFont);
        painter.setPen(accent);
        painter.drawText(QRectF(frame.left(), top, frame.width(), monthHeight), Qt::AlignCenter, month);
        painter.setFont(yearFont);
        painter.setPen(widgetForeground(palette, WidgetForeground::secondary));
        painter.drawText(QRectF(frame.left(), top + monthHeight, frame.width(), yearHeight), Qt::AlignCenter, year);
    }
    // For the wide face this must equal the base that layout() measured, 0.9 times the day font's
    // base.
    const double weekdayBase = parts.kind == Kind::tall ? 0.9 * m : 0.9 * parts.dayFontBase;
    for (const Day& day : parts.days) {
        // The save and restore for each day keep a past day's opacity from carrying over to the
        // next one.
        painter.save();
        painter.setOpacity(day.isPast ? 0.45 : 1.0);
        painter.setFont(weekdayFont(weekdayBase));
        painter.setPen(widgetForeground(palette, WidgetForeground::secondary));
        painter.drawText(day.weekday, Qt::AlignCenter, narrowWeekday(day.start));
        // The disc is painted before the number, which is then drawn in white on top of it.
        if (day.isToday) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(day.circle);
        }
        const QString number = QLocale().toString(day.start.date(), QStringLiteral("d"));
        // Narrower than the circle, so that the digits stay clear of its curved edge: a circle 19
        // wide leaves about 16.
        const double numberWidth = 0.84 * day.circle.width();
        painter.setFont(fittedFont(dayNumberFont(parts.dayFontBase, day.isToday), number, numberWidth, 0.5));
        painter.setPen(day.isToday ? QColor(Qt::white) : widgetForeground(palette, WidgetForeground::primary));
        painter.drawText(day.circle, Qt::AlignCenter, number);
        drawDots(day.dots, day.colors);
        painter.restore();
    }
    painter.restore();
}

} // namespace quayline
