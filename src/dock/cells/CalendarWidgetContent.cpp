/*
 * Draws a two-line date block and, in a long slot, an accent capsule and a message with it. Each
 * paint takes the size it is handed and the timeline's current date, chooses the two lines, fits
 * their fonts and measures the block before drawing, because the placement depends on that
 * measured size. Two local functions draw the block and the capsule; the three branches, for a
 * short, a long vertical and a long horizontal slot, work out where they go. The static helpers
 * supply the texts and the shape test and need no instance.
 */
#include "dock/cells/CalendarWidgetContent.h"

#include "panels/kit/DockAccentColor.h"
#include "panels/kit/FittedFont.h"
#include "panels/kit/PanelSymbol.h"
#include "panels/kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

CalendarWidgetContent::CalendarWidgetContent(Kind kind, const platform::Clock& clock, platform::Scheduler& scheduler,
                                             QSizeF size, bool isVertical, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_kind(kind)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_timeline(widgetTimeline(*this, clock, scheduler, 60)) {}

// An invalid date gives an empty text, as its day of the week is 0 and no locale has a name for
// that.
QString CalendarWidgetContent::weekdayText(const QDate& date) {
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat).toUpper();
}

QString CalendarWidgetContent::dayText(const QDate& date) {
    return QString::number(date.day());
}

QString CalendarWidgetContent::emptyMessage() {
    //: Calendar widget empty state when permission is denied
    return QCoreApplication::translate("Quayline", "No calendar access");
}

QString CalendarWidgetContent::agendaHeader() {
    //: Daily agenda widget header
    return QCoreApplication::translate("Quayline", "Today").toUpper();
}

// Only the side along the dock counts as length. On a horizontal dock 160 by 100 is elongated, as
// 150 < 160, while 150 by 100 is not, because the comparison is strict. A slot that is long across
// the dock is never elongated.
bool CalendarWidgetContent::isElongated(QSizeF size, bool isVertical) {
    const double shortSide = std::min(size.width(), size.height());
    return shortSide * 1.5 < (isVertical ? size.height() : size.width());
}

// The conversion has to come before the date is taken: 23:30 UTC is already the next day in a zone
// two hours ahead.
QDate CalendarWidgetContent::shownDate() const {
    return m_timeline->date().toLocalTime().date();
}

void CalendarWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    const QPalette palette = QGuiApplication::palette();
    const QColor accent = dockAccentColor(palette);
    const QDate date = shownDate();
    const double shortSide = std::min(size.width(), size.height());
    const bool elongated = isElongated(size, m_isVertical);
    const double primary = m_isVertical ? size.height() : size.width();

    const bool agenda = m_kind == Kind::dailyAgenda;
    const QString weekday = agenda ? agendaHeader() : weekdayText(date);
    const QString day = agenda ? QString() : dayText(date);
    QFont weekdayFont = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
    QFont dayFont = widgetFont(WidgetTextStyle::title2, QFont::Bold);
    const double blockWidth = elongated ? shortSide : size.width() - 4;
    weekdayFont = fittedFont(weekdayFont, weekday, blockWidth, 1);
    dayFont = fittedFont(dayFont, day, blockWidth, 0.7);
    const QFontMetricsF weekdayMetrics(weekdayFont);
    // Needed for the agenda too, although its day text is empty: the height of this font sizes
    // both the symbol and the second line, so the two kinds get blocks of equal height when their
    // fonts fit alike.
    const QFontMetricsF dayMetrics(dayFont);
    // The agenda's second line is its symbol, at the height of the day number.
    const double symbolSide = 0.8 * dayMetrics.height();
    // The empty day text of the agenda has no width, so the symbol's side stands in for it. The 1
    // taken off the height is the overlap of the two lines, which drawBlock repeats when it places
    // the second one; change both together.
    const QSizeF block(std::max({weekdayMetrics.horizontalAdvance(weekday), dayMetrics.horizontalAdvance(day),
                                 agenda ? symbolSide : 0.0}),
                       weekdayMetrics.height() + dayMetrics.height() - 1);
    const auto drawBlock = [&](QPointF topLeft) {
        painter.setFont(weekdayFont);
        painter.setPen(accent);
        painter.drawText(QRectF(topLeft, QSizeF(block.width(), weekdayMetrics.height())),
                         Qt::AlignHCenter | Qt::TextSingleLine, weekday);
        const QRectF second(topLeft + QPointF(0, weekdayMetrics.height() - 1),
                            QSizeF(block.width(), dayMetrics.height()));
        if (agenda) {
            const QRectF box(second.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide));
            PanelSymbol::paint(painter, QString::fromLatin1(noAccessSymbol), box,
                               widgetForeground(palette, WidgetForeground::secondary));
            return;
        }
        painter.setFont(dayFont);
        painter.setPen(widgetForeground(palette, WidgetForeground::primary));
        painter.drawText(second, Qt::AlignHCenter | Qt::TextSingleLine, day);
    };
    const auto fillCapsule = [&](const QRectF& rect) {
        QPainterPath capsule;
        const double radius = std::min(rect.width(), rect.height()) / 2;
        capsule.addRoundedRect(rect, radius, radius);
        painter.fillPath(capsule, accent);
    };

    // The drawing below changes font, pen and render hints, which the matching restore undoes for
    // the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont messageFont = widgetFont(WidgetTextStyle::caption);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    if (!elongated) {
        // The event dot under the block stays clear: there are no events to mark.
        drawBlock(QPointF((size.width() - block.width()) / 2, (size.height() - block.height() - 5) / 2));
    } else if (m_isVertical) {
        // The message is measured with the same font, width and flags as it is drawn with, so its
        // wrapped height is known before the column is centred. With a block of 30 and a message
        // of 24 the total is 65; in a height of 100 the block starts at 17.5, the capsule at 51.5
        // and the message at 58.5.
        const double padded = size.width() - 8;
        const QRectF message(4, 0, padded, size.height());
        const QRectF bounds =
            QFontMetricsF(messageFont).boundingRect(message, Qt::AlignHCenter | Qt::TextWordWrap, emptyMessage());
        const double total = block.height() + 4 + 3 + 4 + bounds.height();
        double y = (size.height() - total) / 2;
        drawBlock(QPointF((size.width() - block.width()) / 2, y));
        y += block.height() + 4;
        fillCapsule(QRectF((size.width() - 18) / 2, y, 18, 3));
        y += 3 + 4;
        painter.setFont(messageFont);
        painter.setPen(secondary);
        painter.drawText(QRectF(4, y, padded, bounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, emptyMessage());
    } else {
        double x = 12;
        // The date block needs more length than the elongated shape alone gives. At a height of 60
        // a width of 140 is elongated (over 90) but not over 150, so the capsule starts at 12 and
        // the message at 26, with 102 left for it.
        if (shortSide * 2.5 < primary) {
            drawBlock(QPointF(x, (size.height() - block.height()) / 2));
            x += block.width() + 10;
        }
        const double barHeight = 0.52 * size.height();
        fillCapsule(QRectF(x, (size.height() - barHeight) / 2, 4, barHeight));
        x += 4 + 10;
        painter.setFont(messageFont);
        painter.setPen(secondary);
        painter.drawText(QRectF(x, 0, std::max(0.0, size.width() - 12 - x), size.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, emptyMessage());
    }
    painter.restore();
}

} // namespace quayline
