/*
 * Draws today's agenda on a dock tile in one of three arrangements picked from the tile's
 * proportions. The content object takes the current events and access from its live events, packs
 * them with the size into a DailyAgendaLayout and has that paint at the clock's wall time. The
 * layout sorts the events, counts those left and picks the few rows that fit; the square face
 * shows the count alone. Its helpers take `now` as an argument, so one paint judges every event by
 * the same moment.
 */
#include "widgets/calendar/DailyAgendaWidgetContent.h"

#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/calendar/CalendarFaceText.h"
#include "widgets/calendar/CalendarFamilyViews.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <algorithm>

namespace quayline {

namespace {

constexpr double finishedOpacity = 0.45;

QString agendaText(const char* text) {
    return QCoreApplication::translate("DailyAgenda", text);
}

} // namespace

QList<CalendarFamilyEvent> DailyAgendaLayout::sortForAgenda(QList<CalendarFamilyEvent> events) {
    // All-day events go first, the rest by start. The sort is stable, so events that tie, such as
    // two all-day ones, keep the order they came in and don't swap places between paints.
    std::stable_sort(events.begin(), events.end(), [](const CalendarFamilyEvent& a, const CalendarFamilyEvent& b) {
        if (a.isAllDay != b.isAllDay) return a.isAllDay;
        return a.start < b.start;
    });
    return events;
}

bool DailyAgendaLayout::isFinished(const CalendarFamilyEvent& event, const QDateTime& now) {
    // The end is exclusive: an event from 9:00 to 10:00 is in progress at 9:00 and finished at
    // 10:00. An all-day event is neither finished nor in progress at any time.
    return !event.isAllDay && event.end <= now;
}

bool DailyAgendaLayout::isInProgress(const CalendarFamilyEvent& event, const QDateTime& now) {
    return !event.isAllDay && event.start <= now && event.end > now;
}

QList<CalendarFamilyEvent> DailyAgendaLayout::remainingEvents(const QList<CalendarFamilyEvent>& sorted,
                                                              const QDateTime& now) {
    QList<CalendarFamilyEvent> result;
    for (const CalendarFamilyEvent& event : sorted)
        if (event.isAllDay || event.end > now) result.append(event);
    return result;
}

int DailyAgendaLayout::eventLimit(QSizeF size, bool isVertical) {
    // Three rows only on a very long vertical tile: 64 by 160 is exactly 2.5 times and still gets
    // two, 64 by 161 gets three. A horizontal tile gets two at any length.
    return isVertical && size.height() > 2.5 * std::min(size.width(), size.height()) ? 3 : 2;
}

QList<CalendarFamilyEvent> DailyAgendaLayout::visibleEvents(const QList<CalendarFamilyEvent>& sorted,
                                                            const QDateTime& now, int limit) {
    const QList<CalendarFamilyEvent> remaining = remainingEvents(sorted, now);
    // With enough events left, the finished ones are passed over and the next ones shown.
    if (remaining.size() >= limit) return remaining.first(limit);
    // Otherwise the end of the day fills the rows: of four timed events with only the last one
    // left and a limit of 2, the third is shown faded above the fourth. The size check is needed
    // because last() must not be asked for more than the list holds. The result is empty only when
    // `sorted` is.
    return sorted.size() <= limit ? sorted : sorted.last(limit);
}

DailyAgendaLayout::Face DailyAgendaLayout::face(QSizeF size, bool isVertical) {
    const double shortSide = std::min(size.width(), size.height());
    const double longSide = isVertical ? size.height() : size.width();
    // The limit itself is still square: 64 by 96 on a vertical dock is exactly 1.5 times. So is a
    // tile that is shorter along the dock than across it, as its long side is then the smaller
    // one.
    if (longSide <= 1.5 * shortSide) return Face::square;
    return isVertical ? Face::tall : Face::wide;
}

QString DailyAgendaLayout::headerText() {
    //: Daily agenda widget header
    return agendaText("Today").toUpper();
}

QString DailyAgendaLayout::timeLabel(const CalendarFamilyEvent& event, const QDateTime& now) {
    //: Calendar widget all-day label
    if (event.isAllDay) return agendaText("All day");
    //: Calendar widget label for an event in progress
    if (isInProgress(event, now)) return agendaText("Now");
    // Reached by events yet to start and by finished ones, which both show their start.
    return shortTimeText(event.start, now);
}

QString DailyAgendaLayout::emptyText(CalendarFamilyAccess access) {
    //: Daily agenda widget empty state when calendar permission is denied
    if (access == CalendarFamilyAccess::denied) return agendaText("No calendar access");
    //: Daily agenda widget empty state
    return agendaText("No events today");
}

void DailyAgendaLayout::paint(QPainter& painter, const QDateTime& now, const QPalette& palette) const {
    // The events are sorted here at each paint, as visibleEvents() takes the head or tail of the
    // list and relies on the order.
    const QList<CalendarFamilyEvent> sorted = sortForAgenda(events);
    const QList<CalendarFamilyEvent> remaining = remainingEvents(sorted, now);
    const QColor accent = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const double shortSide = std::min(size.width(), size.height());
    const double longSide = isVertical ? size.height() : size.width();
    const bool denied = access == CalendarFamilyAccess::denied;
    const QString header = headerText();
    // Counts all the events left, not just the rows that fit, so it can be higher than the number
    // of rows.
    const QString count = QLocale().toString(qlonglong(remaining.size()));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The square face's block: the header over the count, or over a sign when nothing is left.
    const auto blockSize = [&](double width) {
        // Measures what drawBlock() draws, so that a caller can centre the box first. Both must
        // use the same fonts and offsets: the second line starts 1 point inside the header's
        // height, and a sign sits 2 points lower still.
        const QFont headerFont = fittedFont(widgetFont(WidgetTextStyle::caption2, QFont::Bold), header, width, 0.7);
        const QFont countFont = fittedFont(widgetFont(WidgetTextStyle::title2, QFont::Bold), count, width, 0.7);
        const double symbol = widgetTextSize(WidgetTextStyle::title3);
        const double second = remaining.isEmpty() ? 2 + symbol : QFontMetricsF(countFont).height();
        const double w = std::max(QFontMetricsF(headerFont).horizontalAdvance(header),
                                  remaining.isEmpty() ? symbol : QFontMetricsF(countFont).horizontalAdvance(count));
        return QSizeF(std::min(w, width), QFontMetricsF(headerFont).height() - 1 + second);
    };
    const auto drawBlock = [&](const QRectF& box) {
        // The fonts are fitted again, now to the box's width, which blockSize() has already cut to
        // the width allowed.
        const QFont headerFont =
            fittedFont(widgetFont(WidgetTextStyle::caption2, QFont::Bold), header, box.width(), 0.7);
        const double headerHeight = QFontMetricsF(headerFont).height();
        painter.setFont(headerFont);
        painter.setPen(accent);
        painter.drawText(QRectF(box.left(), box.top(), box.width(), headerHeight), Qt::AlignCenter, header);
        const double top = box.top() + headerHeight - 1;
        if (remaining.isEmpty()) {
            const double symbol = widgetTextSize(WidgetTextStyle::title3);
            // Denied access shows a warning sign here, since a check mark would claim a finished
            // day that was never read.
            PanelSymbol::paint(painter,
                               denied ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark"),
                               QRectF(box.center().x() - symbol / 2, top + 2, symbol, symbol), secondary);
            return;
        }
        const QFont countFont = fittedFont(widgetFont(WidgetTextStyle::title2, QFont::Bold), count, box.width(), 0.7);
        painter.setFont(countFont);
        painter.setPen(primary);
        painter.drawText(QRectF(box.left(), top, box.width(), QFontMetricsF(countFont).height()), Qt::AlignCenter,
                         count);
    };
    const auto drawEmpty = [&](const QRectF& area) {
        const QFont font = widgetFont(WidgetTextStyle::caption);
        const double symbol = QFontMetricsF(font).height();
        const QString text = emptyText(access);
        // What the symbol and a gap of 4 leave for the text, never below 0 on a very narrow tile.
        const double textWidth = std::max(0.0, area.width() - symbol - 4);
        QFont fitted = font;
        // The height of 1e4 is just room enough that the width alone decides where the lines
        // break.
        QRectF bounds = QFontMetricsF(fitted).boundingRect(QRectF(0, 0, textWidth, 1e4), Qt::TextWordWrap, text);
        // More than two lines, with half a point of tolerance for rounding: the font is fitted as
        // if the text were one line twice as long as the space, then measured again, as the
        // smaller font breaks elsewhere.
        if (bounds.height() > 2 * QFontMetricsF(fitted).height() + 0.5) {
            fitted = fittedFont(font, text, 2 * textWidth, 0.7);
            bounds = QFontMetricsF(fitted).boundingRect(QRectF(0, 0, textWidth, 1e4), Qt::TextWordWrap, text);
        }
        // Symbol and text are centred as a group. In an area 100 wide with a symbol of 14 the text
        // may take 82; if it takes 60, the row is 78 wide and starts 11 in.
        const double rowWidth = symbol + 4 + std::min(textWidth, bounds.width());
        const double x = area.left() + (area.width() - rowWidth) / 2;
        PanelSymbol::paint(painter,
                           denied ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.circle"),
                           QRectF(x, area.center().y() - symbol / 2, symbol, symbol), secondary);
        painter.setFont(fitted);
        painter.setPen(secondary);
        // Wrapping may still need more than two lines after fitting, so the text's box is held to
        // two.
        const double height = std::min(bounds.height(), 2 * QFontMetricsF(fitted).height());
        painter.drawText(QRectF(x + symbol + 4, area.center().y() - height / 2, textWidth, height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    };
    const auto fillBar = [&](const QRectF& rect, double radius, const QColor& colour) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, colour);
    };
    const QList<CalendarFamilyEvent> visible = visibleEvents(sorted, now, eventLimit(size, isVertical));
    const auto timeFont = [&](const CalendarFamilyEvent& event, QFont::Weight weight) {
        // An event in progress is bold whatever weight the face asks for. The wide face measures
        // its label with this same font, so the width it reserves fits the bold text.
        return widgetFont(WidgetTextStyle::caption2, isInProgress(event, now) ? QFont::Bold : weight);
    };
    const auto timeColour = [&](const CalendarFamilyEvent& event) {
        return isInProgress(event, now) && !event.isAllDay ? accent : secondary;
    };

    switch (face(size, isVertical)) {
    case Face::square: {
        // Leaves at least 2 points free on either side.
        const QSizeF block = blockSize(size.width() - 4);
        drawBlock(QRectF((size.width() - block.width()) / 2, (size.height() - block.height()) / 2, block.width(),
                         block.height()));
        break;
    }
    case Face::tall: {
        const double width = size.width() - 12;
        const QFont headerFont = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
        const QFont titleFont = widgetFont(WidgetTextStyle::caption2, QFont::DemiBold);
        const QFont labelFont = widgetFont(WidgetTextStyle::caption2);
        const double headerHeight = QFontMetricsF(headerFont).height();
        const double rowText = QFontMetricsF(titleFont).height() + QFontMetricsF(labelFont).height();
        // Rows are 3 points apart, with no gap after the last: two rows of 26 take 55. The empty
        // case is set apart so that the gaps don't count as -1.
        const double listHeight = visible.isEmpty() ? 0 : visible.size() * rowText + (visible.size() - 1) * 3;
        // Header, gap of 4 and list are centred together: in a height of 160 with a header of 13
        // and a list of 55, they start at 44. Without events the header stays at the top and the
        // message gets the rest.
        double y = visible.isEmpty() ? 0 : (size.height() - headerHeight - 4 - listHeight) / 2;
        // The header row: the word, then how many are left.
        const QFontMetricsF headerMetrics(headerFont);
        const double headerWidth = headerMetrics.horizontalAdvance(header) +
                                   (remaining.isEmpty() ? 0 : 4 + headerMetrics.horizontalAdvance(count));
        // A header wider than the space starts at the left margin and doesn't move out past it.
        double x = 6 + std::max(0.0, (width - headerWidth) / 2);
        painter.setFont(headerFont);
        painter.setPen(accent);
        painter.drawText(QRectF(x, y, width, headerHeight), Qt::AlignLeft | Qt::AlignVCenter, header);
        if (!remaining.isEmpty()) {
            painter.setPen(secondary);
            painter.drawText(QRectF(x + headerMetrics.horizontalAdvance(header) + 4, y, width, headerHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, count);
        }
        y += headerHeight + 4;
        if (visible.isEmpty()) {
            drawEmpty(QRectF(6, y, width, size.height() - y));
            break;
        }
        for (const CalendarFamilyEvent& event : visible) {
            // The opacity stays with the painter, so each row sets its own, and it dims the bar,
            // title and time alike.
            painter.setOpacity(isFinished(event, now) ? finishedOpacity : 1);
            // The bar is at most 16 high and centred on the row: a row of 26 puts it 5 down.
            fillBar(QRectF(6, y + (rowText - std::min(rowText, 16.0)) / 2, 3, std::min(rowText, 16.0)), 1.5,
                    event.color);
            const double textX = 6 + 3 + 4;
            // The 7 is the bar's 3 and the gap of 4 that textX also skips.
            const double textWidth = std::max(0.0, width - 7);
            // Fitting may not shrink the font far enough, so the title is also elided, measured in
            // the fitted font. The row's height still comes from the unfitted fonts, which keeps
            // the rows evenly spaced.
            const QFont title = fittedFont(titleFont, event.title, textWidth, 0.7);
            painter.setFont(title);
            painter.setPen(primary);
            painter.drawText(QRectF(textX, y, textWidth, QFontMetricsF(titleFont).height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(title).elidedText(event.title, Qt::ElideRight, textWidth));
            const QString label = timeLabel(event, now);
            const QFont labelShown = fittedFont(timeFont(event, QFont::Normal), label, textWidth, 0.7);
            painter.setFont(labelShown);
            painter.setPen(timeColour(event));
            painter.drawText(
                QRectF(textX, y + QFontMetricsF(titleFont).height(), textWidth, QFontMetricsF(labelFont).height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(labelShown).elidedText(label, Qt::ElideRight, textWidth));
            y += rowText + 3;
        }
        painter.setOpacity(1);
        break;
    }
    case Face::wide: {
        // Strictly more than 2.5 times: a tile of 160 by 64 gives its whole width to the rows, one
        // of 161 by 64 has the count block too.
        const bool hasBlock = longSide > 2.5 * shortSide;
        // Without the count block the rows take the tile's width, as the tall face's do.
        const double padding = hasBlock ? 12 : 6;
        double x = padding;
        const double right = size.width() - padding;
        if (hasBlock) {
            // The block may be no wider than the tile's short side, so a long header or count
            // can't push the rows out.
            const QSizeF block = blockSize(shortSide);
            drawBlock(QRectF(x, (size.height() - block.height()) / 2, block.width(), block.height()));
            // From here on x is the left edge of the rows, past the block and the divider with 10
            // points on both sides of the line.
            x += block.width() + 10;
            const double divider = 0.52 * size.height();
            fillBar(QRectF(x, (size.height() - divider) / 2, 1, divider), 0.5,
                    widgetForeground(palette, WidgetForeground::quaternary));
            x += 1 + 10;
        }
        if (visible.isEmpty()) {
            drawEmpty(QRectF(x, 0, std::max(0.0, right - x), size.height()));
            break;
        }
        const QFont titleFont = widgetFont(WidgetTextStyle::caption, QFont::DemiBold);
        // At least 12, the height of the colour bar, and enough for both the title's font and the
        // label's, as they share one line.
        const double rowHeight =
            std::max({12.0, QFontMetricsF(titleFont).height(),
                      QFontMetricsF(widgetFont(WidgetTextStyle::caption2, QFont::Medium)).height()});
        // The rows are centred as a group: two of 15 with a gap of 3 in a height of 48 start at
        // 7.5.
        double y = (size.height() - visible.size() * rowHeight - (visible.size() - 1) * 3) / 2;
        for (const CalendarFamilyEvent& event : visible) {
            painter.setOpacity(isFinished(event, now) ? finishedOpacity : 1);
            fillBar(QRectF(x, y + (rowHeight - 12) / 2, 3, 12), 1.5, event.color);
            const QFont labelFont = timeFont(event, QFont::Medium);
            const double titleX = x + 3 + 5;
            QString label = timeLabel(event, now);
            // The title comes first: a time that would leave it less than half the row loses its day period.
            const bool timed = !event.isAllDay && !isInProgress(event, now);
            // With the title starting at 20 and the right edge at 140, a time wider than 60 is
            // shortened. The event's start is first moved to the zone of `now`, as the short form
            // is given nothing else to tell the zone from. "All day" and "Now" are left as they
            // are.
            if (timed && QFontMetricsF(labelFont).horizontalAdvance(label) > (right - titleX) / 2)
                label = compactClockTime(event.start.toTimeZone(now.timeZone()));
            // Measured again, since the label may just have been shortened. The 8 is the bar and
            // its gap, so the label can't run over them.
            const double labelWidth =
                std::min(QFontMetricsF(labelFont).horizontalAdvance(label), std::max(0.0, right - x - 8));
            painter.setFont(labelFont);
            painter.setPen(timeColour(event));
            painter.drawText(QRectF(right - labelWidth, y, labelWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QFontMetricsF(labelFont).elidedText(label, Qt::ElideRight, labelWidth));
            // The title gets what the label leaves, less a gap of 4: from 20 to 140 with a label
            // of 40, that is 76. On a crowded row it can be 0.
            const double titleWidth = std::max(0.0, right - labelWidth - 4 - titleX);
            const QFont title = fittedFont(titleFont, event.title, titleWidth, 0.7);
            painter.setFont(title);
            painter.setPen(primary);
            painter.drawText(QRectF(titleX, y, titleWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(title).elidedText(event.title, Qt::ElideRight, titleWidth));
            y += rowHeight + 3;
        }
        painter.setOpacity(1);
        break;
    }
    }
    painter.restore();
}

DailyAgendaWidgetContent::DailyAgendaWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler,
                                                   QSizeF size, bool isVertical, QObject* parent)
    : CalendarEventsFace(clock, scheduler, window(), size, isVertical, parent) {}

DailyAgendaWidgetContent::~DailyAgendaWidgetContent() = default;

CalendarFamilyLiveEvents::Window DailyAgendaWidgetContent::window() {
    // No days ahead and none behind, which leaves today alone.
    return {.days = 0, .pastDays = 0, .interval = 60, .refreshInterval = 300, .cacheKey = std::nullopt};
}

DailyAgendaLayout DailyAgendaWidgetContent::layout() const {
    // One state is taken for both the events and the access, so the two in a layout belong
    // together.
    const CalendarFamilyEventState state = events().state();
    return {m_size, m_isVertical, state.events, state.access};
}

void DailyAgendaWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // Stored before layout() is called, as that reads m_size; the other way round, a resized tile
    // would be drawn once in its old shape.
    m_size = size;
    layout().paint(painter, m_clock.wallNow(), QGuiApplication::palette());
}

} // namespace quayline
