/*
 * Paints the calendar tile: the date, an accent mark and the next events, arranged as a square, a
 * tall column or a wide row according to the tile's proportions. CalendarWidgetContent stores the
 * size it is asked to paint and builds a CalendarUpcomingLayout from it, the orientation and the
 * current event state. The layout then measures its texts, centres them as a group and draws them.
 * Measuring and drawing share the same helpers and constants, so a change to a font, gap or line
 * limit has to be made in both steps.
 */
#include "widgets/calendar/CalendarWidgetContent.h"

#include "core/ScaledFont.h"
#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace quayline {

namespace {

// The literal is the lookup key in the "CalendarWidget" context, so rewording one loses its
// existing translations.
QString tileText(const char* text) {
    return QCoreApplication::translate("CalendarWidget", text);
}

// Lays `text` out in up to `maxLines` lines of `width`, shrinking the font down to `minimumScale` before cutting the
// last line with an ellipsis; returns the lines' height.
double drawWrapped(QPainter& painter, QFont font, const QString& text, const QRectF& box, int maxLines,
                   double minimumScale, Qt::Alignment align, bool draw = true) {
    // Counts the lines a font needs by running a full layout, since the breaks depend on the font
    // as well as on the width.
    const auto linesFor = [&](const QFont& f) {
        QTextLayout layout(text, f);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            ++count;
        }
        layout.endLayout();
        return count;
    };
    const QFont full = font;
    // Each step scales the original font, not the last result, so the reductions do not compound.
    // With a minimum of 0.7 the sizes go 0.95, 0.9 and so on down to about 0.7. The last size may
    // still need too many lines; the ellipsis below deals with that.
    for (double scale = 1; scale > minimumScale && linesFor(font) > maxLines; scale -= 0.05)
        font = scaledFont(full, scale - 0.05);
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // The space at a line break belongs to the line before it; left in, it would push centred
        // text off the middle.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Everything from the last permitted line on is joined again and cut to one width. With two
    // lines allowed and four needed, line one stays and lines two to four become one elided line.
    if (lines.size() > maxLines) {
        const QString rest = QStringList(lines.mid(maxLines - 1)).join(QLatin1Char(' '));
        lines = lines.mid(0, maxLines - 1);
        lines.append(metrics.elidedText(rest, Qt::ElideRight, box.width()));
    }
    const double height = lines.size() * metrics.height();
    // With `draw` false the painter is left untouched, so callers can take the height first and
    // centre the text with it.
    if (!draw) return height;
    painter.setFont(font);
    double y = box.top();
    // Lines run down from the top of the box, whose height is not used: callers may pass a
    // generous one, but must do any vertical centring themselves. The colour is whatever pen the
    // caller has set.
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), align | Qt::TextSingleLine, line);
        y += metrics.height();
    }
    return height;
}

double oneLineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// Shrinking comes first, down to `minimumScale`, and the ellipsis cuts what still does not fit. As
// in drawWrapped(), the caller sets the pen.
void drawOneLine(QPainter& painter, QFont font, const QString& text, const QRectF& box, double minimumScale,
                 Qt::Alignment align) {
    font = fittedFont(font, text, box.width(), minimumScale);
    painter.setFont(font);
    painter.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

// The side along the orientation must be more than 1.5 times the shorter one. A vertical 100 by
// 160 tile is tall (150 < 160), while 100 by 150 is still square. A vertical tile that is wider
// than high also counts as square, because its height is then the short side.
CalendarUpcomingLayout::Arrangement CalendarUpcomingLayout::arrangement(QSizeF size, bool isVertical) {
    const double shortSide = std::min(size.width(), size.height());
    const double primary = isVertical ? size.height() : size.width();
    if (shortSide * 1.5 < primary) return isVertical ? Arrangement::tall : Arrangement::wide;
    return Arrangement::square;
}

// The same comparison as in arrangement() with a factor of 2.5, so a very long tile is never
// square: a vertical 60 by 160 tile qualifies, as 150 < 160.
bool CalendarUpcomingLayout::isVeryLong(QSizeF size, bool isVertical) {
    return std::min(size.width(), size.height()) * 2.5 < (isVertical ? size.height() : size.width());
}

// An event still running counts as upcoming, and one ending exactly now does not. Nothing is
// sorted here: the first three matches are taken in the order of state.events, and paint() treats
// the front one as the next event.
QList<CalendarFamilyEvent> CalendarUpcomingLayout::upcomingEvents(const QDateTime& now) const {
    QList<CalendarFamilyEvent> result;
    for (const CalendarFamilyEvent& event : state.events) {
        if (event.end <= now) continue;
        result.append(event);
        if (result.size() == 3) break;
    }
    return result;
}

// An event already running still shows the time it started, in local time.
QString CalendarUpcomingLayout::eventTimeText(const CalendarFamilyEvent& event) {
    //: Calendar widget all-day label
    if (event.isAllDay) return tileText("All day");
    return shortTimeText(event.start.toLocalTime().time());
}

// Both dates must be in the same time zone; paint() passes local ones. A day before today, such as
// the start of an event running since yesterday, falls through to the written date.
QString CalendarUpcomingLayout::relativeDayText(const QDate& day, const QDate& today) {
    //: Calendar widget relative day
    if (day == today) return tileText("Today");
    //: Calendar widget relative day
    if (day == today.addDays(1)) return tileText("Tomorrow");
    const QLocale locale;
    // The abbreviated weekday, day and month in the locale's order: its short form without the year.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // For example "dddd, MMMM d, yyyy" loses ", yyyy" and then becomes "ddd, MMM d". The patterns
    // for four letters leave the single "d" of the day number alone.
    format.remove(QRegularExpression(QStringLiteral("[,.]?\\s*y+[.年]?")));
    format.replace(QRegularExpression(QStringLiteral("d{4}")), QStringLiteral("ddd"));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return locale.toString(day, format.trimmed());
}

// Only denied access has its own message; other access states, unknown included, read as having no
// events.
QString CalendarUpcomingLayout::emptyMessage() const {
    //: Calendar widget empty state when calendar permission is denied
    if (state.access == CalendarFamilyAccess::denied) return tileText("No calendar access");
    //: Calendar widget empty state
    return tileText("No upcoming events");
}

QString CalendarUpcomingLayout::weekdayText(const QDate& date) {
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat).toUpper();
}

QString CalendarUpcomingLayout::dayText(const QDate& date) {
    return QString::number(date.day());
}

// Fonts and sizes are settled first, because the drawing helpers below capture them and each
// arrangement needs the block's size to place it. `at` is converted to local time once, so the
// date shown and the relative day texts share one today.
void CalendarUpcomingLayout::paint(QPainter& painter, const QDateTime& at, const QPalette& palette) const {
    const QDateTime now = at.toLocalTime();
    const QDate today = now.date();
    const QColor accent = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor tertiary = widgetForeground(palette, WidgetForeground::tertiary);
    const double shortSide = std::min(size.width(), size.height());
    const double primaryLength = isVertical ? size.height() : size.width();
    const bool veryLong = isVeryLong(size, isVertical);
    const QList<CalendarFamilyEvent> upcoming = upcomingEvents(now);

    const QString weekday = weekdayText(today);
    const QString day = dayText(today);
    const QFont weekdayFont = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
    QFont dayFont = widgetFont(WidgetTextStyle::title2, QFont::Bold);
    const Arrangement shape = arrangement(size, isVertical);
    // Only the square shape fits the day number to the tile, leaving 2 pixels on either side. This
    // has to come before `block`, which is measured with the resulting font.
    if (shape == Arrangement::square) dayFont = fittedFont(dayFont, day, size.width() - 4, 0.7);
    const double weekdayHeight = oneLineHeight(weekdayFont);
    // As wide as the wider of the two texts, so both can be centred in it. The 1 taken off the
    // height matches drawBlock(), which moves the day number up by one pixel.
    const QSizeF block(
        std::max(QFontMetricsF(weekdayFont).horizontalAdvance(weekday), QFontMetricsF(dayFont).horizontalAdvance(day)),
        weekdayHeight + oneLineHeight(dayFont) - 1);
    const auto drawBlock = [&](QPointF topLeft) {
        painter.setFont(weekdayFont);
        painter.setPen(accent);
        painter.drawText(QRectF(topLeft, QSizeF(block.width(), weekdayHeight)), Qt::AlignHCenter | Qt::TextSingleLine,
                         weekday);
        painter.setFont(dayFont);
        painter.setPen(primary);
        painter.drawText(QRectF(topLeft + QPointF(0, weekdayHeight - 1), QSizeF(block.width(), oneLineHeight(dayFont))),
                         Qt::AlignHCenter | Qt::TextSingleLine, day);
    };
    const auto fillCapsule = [&](const QRectF& rect, const QColor& colour) {
        QPainterPath capsule;
        // Half the shorter side rounds the ends fully: a 4 by 4 rectangle becomes a circle, and an
        // 18 by 3 one gets a radius of 1.5.
        const double radius = std::min(rect.width(), rect.height()) / 2;
        capsule.addRoundedRect(rect, radius, radius);
        painter.fillPath(capsule, colour);
    };
    const QFont caption = widgetFont(WidgetTextStyle::caption);
    // The second event: a tertiary dot, its title and its time, the title giving way first.
    const auto drawSecondRow = [&](const QRectF& row, const CalendarFamilyEvent& event) {
        const QString time = eventTimeText(event);
        // The time may take at most half the row, and the title gets the rest after the dot (3),
        // its gap (4) and the gap before the time (4). In a row of 100 with a time of 30 the title
        // has 59. In a row of 20 with the time capped at 10 the sum is -1, so the width is held at
        // 0.
        const double timeWidth = std::min(QFontMetricsF(caption).horizontalAdvance(time), row.width() / 2);
        fillCapsule(QRectF(row.left(), row.center().y() - 1.5, 3, 3), tertiary);
        const double titleLeft = row.left() + 3 + 4;
        const double titleWidth = std::max(0.0, row.width() - 7 - 4 - timeWidth);
        painter.setPen(secondary);
        drawOneLine(painter, caption, event.title, QRectF(titleLeft, row.top(), titleWidth, row.height()), 1,
                    Qt::AlignLeft);
        painter.setPen(tertiary);
        drawOneLine(painter, caption, time, QRectF(row.right() - timeWidth, row.top(), timeWidth, row.height()), 1,
                    Qt::AlignRight);
    };

    // Keeps the pen, font and render hints set below from reaching whatever the caller paints
    // next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (shape) {
    case Arrangement::square: {
        // Room for the gap of 1 and the dot of 4 is kept even without events, so the date does not
        // move when the dot appears.
        const double total = block.height() + 1 + 4;
        const double top = (size.height() - total) / 2;
        drawBlock(QPointF((size.width() - block.width()) / 2, top));
        if (!upcoming.isEmpty()) fillCapsule(QRectF(size.width() / 2 - 2, top + block.height() + 1, 4, 4), accent);
        break;
    }
    case Arrangement::tall: {
        const double width = size.width() - 8;
        const QRectF column(4, 0, width, size.height());
        const QFont titleFont = widgetFont(WidgetTextStyle::caption, QFont::DemiBold);
        // The same condition as `veryLong`: a longer column has room for a third title line.
        const int titleLines = primaryLength > shortSide * 2.5 ? 3 : 2;
        // A dry run of the drawing below. Each height added here must match what is drawn later,
        // down to the 2 pixels above the second event, or the column is no longer centred.
        double contentHeight = 0;
        if (!upcoming.isEmpty()) {
            contentHeight += drawWrapped(painter, titleFont, upcoming.front().title, column, titleLines, 0.7,
                                         Qt::AlignHCenter, false);
            contentHeight += oneLineHeight(caption);
            if (veryLong && upcoming.size() >= 2) contentHeight += 2 + oneLineHeight(caption);
        } else {
            contentHeight += drawWrapped(painter, caption, emptyMessage(), column, 2, 0.7, Qt::AlignHCenter, false);
        }
        // 4 + 3 + 4 is the accent bar with a gap on either side. With a height of 175, a block of
        // 36 and content of 28, the column is 75 high and starts at 50; the content then runs from
        // 97 to 125, leaving 50 below.
        double y = (size.height() - (block.height() + 4 + 3 + 4 + contentHeight)) / 2;
        drawBlock(QPointF((size.width() - block.width()) / 2, y));
        y += block.height() + 4;
        fillCapsule(QRectF((size.width() - 18) / 2, y, 18, 3), accent);
        y += 3 + 4;
        if (!upcoming.isEmpty()) {
            painter.setPen(primary);
            // Moves on by the height the title really took, so the time sits directly under a
            // title of one line too.
            y += drawWrapped(painter, titleFont, upcoming.front().title, QRectF(4, y, width, size.height()), titleLines,
                             0.7, Qt::AlignHCenter);
            painter.setPen(secondary);
            drawOneLine(painter, caption, eventTimeText(upcoming.front()), QRectF(4, y, width, oneLineHeight(caption)),
                        0.7, Qt::AlignHCenter);
            y += oneLineHeight(caption);
            if (veryLong && upcoming.size() >= 2)
                drawSecondRow(QRectF(4, y + 2, width, oneLineHeight(caption)), upcoming[1]);
        } else {
            painter.setPen(secondary);
            drawWrapped(painter, caption, emptyMessage(), QRectF(4, y, width, size.height()), 2, 0.7, Qt::AlignHCenter);
        }
        break;
    }
    case Arrangement::wide: {
        double x = 12;
        // The date block appears only in a very long row; otherwise the accent bar starts at the
        // left margin and the text gets the width.
        if (veryLong) {
            drawBlock(QPointF(x, (size.height() - block.height()) / 2));
            x += block.width() + 10;
        }
        const double barHeight = 0.52 * size.height();
        fillCapsule(QRectF(x, (size.height() - barHeight) / 2, 4, barHeight), accent);
        x += 4 + 10;
        // Leaves the same margin of 12 on the right as on the left; a tile too narrow for any text
        // gives 0 instead of a negative width.
        const double width = std::max(0.0, size.width() - 12 - x);
        if (!upcoming.isEmpty()) {
            const CalendarFamilyEvent& first = upcoming.front();
            const QFont titleFont = widgetFont(WidgetTextStyle::title3, QFont::Bold);
            const QFont detailFont = widgetFont(WidgetTextStyle::caption, QFont::Medium);
            const bool second = veryLong && upcoming.size() >= 2;
            // The extra 1 + 2 matches the steps below: `y` moves 1 past the detail line, and the
            // second row starts 2 further down.
            const double total = oneLineHeight(titleFont) + 1 + oneLineHeight(detailFont) +
                                 (second ? 1 + 2 + oneLineHeight(caption) : 0);
            double y = (size.height() - total) / 2;
            painter.setPen(primary);
            drawOneLine(painter, titleFont, first.title, QRectF(x, y, width, oneLineHeight(titleFont)), 0.55,
                        Qt::AlignLeft);
            y += oneLineHeight(titleFont) + 1;
            painter.setPen(secondary);
            // Unlike the tall column, the row has space for the day beside the time. The start is
            // converted to local time before its date is taken, because near midnight the date can
            // differ between zones.
            drawOneLine(painter, detailFont,
                        relativeDayText(first.start.toLocalTime().date(), today) + QStringLiteral(" · ") +
                            eventTimeText(first),
                        QRectF(x, y, width, oneLineHeight(detailFont)), 0.7, Qt::AlignLeft);
            y += oneLineHeight(detailFont) + 1;
            if (second) drawSecondRow(QRectF(x, y + 2, width, oneLineHeight(caption)), upcoming[1]);
        } else {
            painter.setPen(secondary);
            // Measured first and drawn second, because drawWrapped() starts at the top of its box
            // and does not centre vertically.
            const double height = drawWrapped(painter, caption, emptyMessage(), QRectF(x, 0, width, size.height()), 2,
                                              0.7, Qt::AlignLeft, false);
            drawWrapped(painter, caption, emptyMessage(), QRectF(x, (size.height() - height) / 2, width, height), 2,
                        0.7, Qt::AlignLeft);
        }
        break;
    }
    }
    painter.restore();
}

// window() runs while the base class's arguments are being evaluated, before any part of the
// object exists, so it must not use members.
CalendarWidgetContent::CalendarWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size,
                                             bool isVertical, QObject* parent)
    : CalendarEventsFace(clock, scheduler, window(), size, isVertical, parent) {}

CalendarWidgetContent::~CalendarWidgetContent() = default;

CalendarFamilyLiveEvents::Window CalendarWidgetContent::window() {
    return {.days = 30, .pastDays = 0, .interval = 60, .refreshInterval = 300, .cacheKey = std::nullopt};
}

// The values are matched to the layout's fields by position, so their order must follow the
// declaration there.
CalendarUpcomingLayout CalendarWidgetContent::layout() const {
    return {m_size, m_isVertical, events().state()};
}

// Uses the same fallback as paint(), the wall clock until the events have a valid date, so the
// date reported here follows the rule for the one drawn.
QDate CalendarWidgetContent::shownDate() const {
    const QDateTime date = events().date();
    return (date.isValid() ? date : m_clock.wallNow()).toLocalTime().date();
}

void CalendarWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // Has to come before layout(), which reads m_size.
    m_size = size;
    const QDateTime date = events().date();
    layout().paint(painter, date.isValid() ? date : m_clock.wallNow(), QGuiApplication::palette());
}

} // namespace quayline
