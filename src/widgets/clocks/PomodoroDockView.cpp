/*
 * Draws the Pomodoro tile in one of three arrangements: a compact ring, a tall stack or a wide
 * row. content() turns the state, configuration, date and layout into texts, colours and sizes,
 * and paint() calls it first, then measures fonts and places the parts. Sizes derive from the
 * shorter side of the tile, so the drawing scales with it. Neither method changes the view, so a
 * new moment needs a view with a new date.
 */
#include "widgets/clocks/PomodoroDockView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/clocks/PomodoroSessionDots.h"
#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

// Replaces the colour's alpha rather than multiplying it; the copy taken by value leaves the
// caller's colour alone.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

PomodoroDockView::Content PomodoroDockView::content(const QPalette& palette) const {
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const double along = layout.isVertical ? size.height() : size.width();
    const bool running = state.isRunning();
    const bool ready = state.isReady();
    const QColor tint = pomodoroPhaseTint(state.phase);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const double remaining = state.remaining(date, config);

    Content made;
    made.shape = layout.shape();
    // The cycle needs a long slot: with a shorter side of 60, along must exceed 150, so a 200 by
    // 60 horizontal tile shows it, unless its shape is compact, and a 150 by 60 one does not.
    made.showsCycle = made.shape != Shape::compact && along > 2.5 * m;
    made.ringDiameter = (made.shape == Shape::compact ? 0.94 : 0.74) * m;
    made.ringProgress = state.remainingFraction(date, config);
    made.ringTint = running ? tint : withAlpha(tint, 0.45);
    // Inside the compact ring the countdown takes the centre and a small symbol is added when the
    // phase is not running; while it runs, symbol stays empty, and paint() takes that as no
    // symbol. The other shapes put one large symbol in the ring and leave centreText unset.
    if (made.shape == Shape::compact) {
        made.centreText = focusCountdownText(remaining);
        made.symbolSize = 0.16 * made.ringDiameter;
        if (!running) {
            made.symbol = ready ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
            made.symbolColour = ready ? tint : secondary;
        }
    } else {
        made.symbolSize = 0.42 * made.ringDiameter;
        made.symbol = running ? pomodoroPhaseSymbolName(state.phase)
                      : ready ? QStringLiteral("play.fill")
                              : QStringLiteral("pause.fill");
        made.symbolColour = running || ready ? tint : secondary;
    }
    made.timeText = formatClockDuration(wholeSecondsUp(remaining), true);
    // Decided by the tile's proportions, not by the shape: at 60 wide, a height above 72 takes the
    // short title.
    made.phaseText = size.height() > 1.2 * size.width() ? pomodoroPhaseShortTitle(state.phase)
                                                          : pomodoroPhaseTitle(state.phase);
    made.cycleText = SafeLocalizedFormat::format("%lld of %lld", PomodoroWidget::sessionNumber(state, config),
                                                 config.sessions);
    // Six or more sessions get smaller dots: with m = 60, 4.8 instead of 6.6.
    made.dotSize = (config.sessions >= 6 ? 0.08 : 0.11) * m;
    return made;
}

void PomodoroDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Content shown = content(palette);
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const bool running = state.isRunning();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor tint = pomodoroPhaseTint(state.phase);
    const double d = shown.ringDiameter;

    // save() pairs with the restore() at the end, so the hints, fonts and pens set here do not
    // leak into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto drawRing = [&](const QRectF& box) {
        const FocusRing ring{shown.ringProgress, d, shown.ringTint};
        ring.paint(painter, box, palette);
        // Set for the compact shape alone, so this branch, with its early return, keeps the large
        // symbol below from being drawn over the countdown.
        if (shown.centreText) {
            const QRectF label = ring.labelRect(box);
            QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, d), QFont::Bold);
            font = fittedFont(font, *shown.centreText, label.width(), 0.45);
            const double textHeight = QFontMetricsF(font).height();
            // Zero without a symbol, which centres the countdown by itself; otherwise text and
            // symbol are centred as one block, with the symbol directly beneath the text.
            const double symbolSize = shown.symbol.isEmpty() ? 0 : shown.symbolSize;
            const double top = label.center().y() - (textHeight + symbolSize) / 2;
            painter.setFont(font);
            painter.setPen(running ? primary : secondary);
            painter.drawText(QRectF(label.left(), top, label.width(), textHeight), Qt::AlignCenter | Qt::TextSingleLine,
                             *shown.centreText);
            if (symbolSize > 0)
                PanelSymbol::paint(painter, shown.symbol,
                                   QRectF(label.center().x() - symbolSize / 2, top + textHeight, symbolSize, symbolSize),
                                   shown.symbolColour);
            return;
        }
        const double s = shown.symbolSize;
        PanelSymbol::paint(painter, shown.symbol, QRectF(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
                           shown.symbolColour);
    };
    // The time and the phase name.
    struct Lines {
        QFont time;
        QFont phase;
        double height = 0;
    };
    // Fits both lines to the given width and measures them without drawing, because the tall
    // arrangement needs the height before it can place the stack. The 1 is the gap between the
    // lines, and drawTimeLines has to use the same value.
    const auto timeLines = [&](WidgetTextStyle first, WidgetTextStyle second, double width) {
        Lines lines;
        lines.time = fittedFont(widgetFont(scaledWidgetTextStyle(first, m), QFont::DemiBold), shown.timeText, width, 0.5);
        lines.phase =
            fittedFont(widgetFont(scaledWidgetTextStyle(second, m), QFont::DemiBold), shown.phaseText, width, 0.5);
        lines.height = QFontMetricsF(lines.time).height() + 1 + QFontMetricsF(lines.phase).height();
        return lines;
    };
    const auto drawTimeLines = [&](const Lines& lines, const QRectF& column, Qt::Alignment align) {
        const double h1 = QFontMetricsF(lines.time).height();
        // Centred vertically in the column: the tall case passes a box of exactly this height, the
        // wide case the full tile height.
        const double top = column.center().y() - lines.height / 2;
        painter.setFont(lines.time);
        painter.setPen(running ? primary : secondary);
        painter.drawText(QRectF(column.left(), top, column.width(), h1), align | Qt::TextSingleLine, shown.timeText);
        painter.setFont(lines.phase);
        painter.setPen(tint);
        painter.drawText(QRectF(column.left(), top + h1 + 1, column.width(), lines.height - h1 - 1),
                         align | Qt::TextSingleLine, shown.phaseText);
    };
    const auto cycleFont = [&](double width) {
        return fittedFont(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::DemiBold),
                          shown.cycleText, width, 0.6);
    };
    const double cycleSpacing = 0.08 * m;
    const PomodoroSessionDots dots{state, config, shown.dotSize};
    const auto drawCycle = [&](const QFont& font, const QRectF& column, bool centred) {
        const double h = QFontMetricsF(font).height();
        const double total = h + cycleSpacing + shown.dotSize;
        const double top = column.center().y() - total / 2;
        painter.setFont(font);
        painter.setPen(secondary);
        painter.drawText(QRectF(column.left(), top, column.width(), h),
                         (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextSingleLine, shown.cycleText);
        // Limited to the column, so a centred row that is too wide starts at the column's left
        // edge instead of before it.
        const double dotsWidth = std::min(dots.width(), column.width());
        const double left = centred ? column.center().x() - dotsWidth / 2 : column.left();
        dots.paint(painter, QPointF(left, top + h + cycleSpacing + shown.dotSize / 2), column.width(), palette);
    };

    switch (shown.shape) {
    case Shape::compact:
        drawRing(QRectF(QPointF(0, 0), size));
        break;
    case Shape::tall: {
        const double padding = 0.06 * m;
        const double width = std::max(0.0, size.width() - 2 * padding);
        const double spacing = 0.1 * m;
        const Lines lines = timeLines(WidgetTextStyle::callout, WidgetTextStyle::caption2, width);
        const QFont cycle = cycleFont(width);
        // Zero when the cycle is hidden; the spacing before it drops out of the total as well, so
        // the rest stays centred in the tile.
        const double cycleHeight = shown.showsCycle ? QFontMetricsF(cycle).height() + cycleSpacing + shown.dotSize : 0;
        const double total = d + spacing + lines.height + (shown.showsCycle ? spacing + cycleHeight : 0);
        double y = (size.height() - total) / 2;
        drawRing(QRectF(padding, y, width, d));
        y += d + spacing;
        drawTimeLines(lines, QRectF(padding, y, width, lines.height), Qt::AlignHCenter);
        y += lines.height + spacing;
        if (shown.showsCycle) drawCycle(cycle, QRectF(padding, y, width, cycleHeight), true);
        break;
    }
    case Shape::wide: {
        const double padding = 0.1 * m;
        const double spacing = 0.16 * m;
        drawRing(QRectF(padding, (size.height() - d) / 2, d, d));
        const double left = padding + d + spacing;
        // With a 240 by 60 tile and the cycle shown: left = 6 + 44.4 + 9.6 = 60, remaining = 240 -
        // 6 - 60 = 174, and both columns get (174 - 9.6) / 2 = 82.2. The clamps to zero keep a
        // narrow tile from producing negative widths.
        const double remainingWidth = std::max(0.0, size.width() - padding - left);
        const double columnWidth = shown.showsCycle ? std::max(0.0, (remainingWidth - spacing) / 2) : remainingWidth;
        const Lines lines = timeLines(WidgetTextStyle::title3, WidgetTextStyle::caption, columnWidth);
        drawTimeLines(lines, QRectF(left, 0, columnWidth, size.height()), Qt::AlignLeft);
        if (shown.showsCycle)
            drawCycle(cycleFont(columnWidth), QRectF(left + columnWidth + spacing, 0, columnWidth, size.height()),
                      false);
        break;
    }
    }
    painter.restore();
}

} // namespace quayline
