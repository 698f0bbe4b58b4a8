/*
 * Turns a timer state, a date and a layout into a drawn dock face in two stages. The first picks
 * the shape, ring, symbol and texts from the timer's phase; the second asks for that content,
 * measures the fonts and places the pieces. Both use m, the slot's shorter side, as their unit, so
 * ring, fonts and gaps scale with the slot. Nothing is kept between paints: each one works the
 * content out again from the fields its caller set.
 */
#include "widgets/clocks/CountdownTimerDockView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// The interface font's digits are all one width already.
QFont mono(QFont font) {
    return font;
}

// The range check comes before the cast because converting a double outside qint64's range is
// undefined; NaN, infinities and huge values give 0. Minutes are cut toward zero, so 119 seconds
// gives 1.
qint64 truncatedMinutes(double seconds) {
    const double minutes = std::trunc(seconds / 60);
    return std::isfinite(minutes) && std::abs(minutes) < 9e18 ? qint64(minutes) : 0;
}

QString shortTime(const QDateTime& date) {
    return shortTimeText(date.toLocalTime().time());
}

} // namespace

CountdownTimerDockView::Shape CountdownTimerDockView::shape(const WidgetLayout& layout) {
    return layout.shape();
}

// A stored duration wins even when it is 0, as value_or looks only at presence: a stored 0 over a
// default of 1500 gives 0, and isLengthKnown() is then false.
double CountdownTimerDockView::length() const {
    return state.duration.value_or(defaultDuration);
}

CountdownTimerDockView::Content CountdownTimerDockView::content(const QPalette& palette) const {
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const double along = layout.isVertical ? size.height() : size.width();
    const CountdownTimerPhase phase = state.phase();
    const bool known = isLengthKnown();
    // A running, paused or finished timer has a time to show even without a known length. Only an
    // idle timer with no length falls back to the dashes and the prompt to pick one.
    const bool showsTime = known || phase != CountdownTimerPhase::idle;
    const double left = state.remaining(date, defaultDuration);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);

    Content made;
    made.shape = shape(layout);
    // The comparison is strict: with m at 64 a slot 160 long gets no details and one 161 long
    // does. A compact slot never does, however long it is.
    made.showsDetails = made.shape != Shape::compact && along > 2.5 * m;
    // With m at 50 the compact ring is 47 across and fills the slot, while the other shapes get 37
    // and leave room for their lines of text.
    made.ringDiameter = (made.shape == Shape::compact ? 0.94 : 0.74) * m;
    switch (phase) {
    case CountdownTimerPhase::idle:
        // An idle ring is full when there is a length to start and empty when there is none; the
        // faded tint sets the full one apart from a run that has just begun.
        made.ringProgress = known ? 1 : 0;
        made.ringTint = withAlpha(focusOrange(), 0.35);
        made.symbol = known ? QStringLiteral("play.fill") : QStringLiteral("timer");
        made.symbolColour = known ? focusOrange() : secondary;
        break;
    case CountdownTimerPhase::running:
        made.ringProgress = state.progress(date, defaultDuration).fraction;
        made.ringTint = focusOrange();
        made.symbol = QStringLiteral("timer");
        made.symbolColour = focusOrange();
        break;
    case CountdownTimerPhase::paused:
        made.ringProgress = state.progress(date, defaultDuration).fraction;
        made.ringTint = withAlpha(focusOrange(), 0.55);
        made.symbol = QStringLiteral("pause.fill");
        made.symbolColour = secondary;
        break;
    case CountdownTimerPhase::finished:
        made.ringProgress = 1;
        made.ringTint = focusGreen();
        made.symbol = QStringLiteral("bell.fill");
        made.symbolColour = focusGreen();
        break;
    }
    // On a ring 50 across the running symbol is 23 and the others are 19.
    made.symbolSize = made.ringDiameter * (phase == CountdownTimerPhase::running ? 0.46 : 0.38);
    // Only the compact ring carries the time in its centre, since the other shapes write it beside
    // or below. A finished timer keeps its bell, and an idle one without a length keeps its
    // symbol.
    if (made.shape == Shape::compact && phase != CountdownTimerPhase::finished && showsTime) {
        made.centreText = focusCountdownText(left);
        made.centrePauseSymbol = phase == CountdownTimerPhase::paused;
    }
    made.timeText = showsTime ? formatClockDuration(wholeSecondsUp(left), true) : QStringLiteral("--:--");
    //: Countdown timer face when no length is set
    made.statusText = showsTime ? statusTitle(phase) : QCoreApplication::translate("CountdownTimer", "Pick a length");
    // The finished and running cases dereference finishedAt and endsAt directly, so they rely on
    // phase() reporting those phases only while the matching time is set. A change to phase() must
    // keep that rule.
    switch (phase) {
    case CountdownTimerPhase::finished:
        //: Countdown timer detail label
        made.detailLabel = QCoreApplication::translate("CountdownTimer", "Finished");
        made.detailValue = shortTime(*state.finishedAt);
        break;
    case CountdownTimerPhase::running:
        //: Countdown timer detail label
        made.detailLabel = QCoreApplication::translate("CountdownTimer", "Ends");
        made.detailValue = shortTime(*state.endsAt);
        break;
    case CountdownTimerPhase::idle:
    case CountdownTimerPhase::paused:
        //: Countdown timer detail label
        made.detailLabel = QCoreApplication::translate("CountdownTimer", "Duration");
        made.detailValue = SafeLocalizedFormat::format("%lld min", truncatedMinutes(length()));
        break;
    }
    return made;
}

void CountdownTimerDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Content shown = content(palette);
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const CountdownTimerPhase phase = state.phase();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const double d = shown.ringDiameter;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The box may be larger than the ring, as d sets the diameter and the box only the position.
    // The flag lets the compact shape alone swap the symbol for the centre text.
    const auto drawRing = [&](const QRectF& box, bool compactCentre) {
        const FocusRing ring{shown.ringProgress, d, shown.ringTint};
        ring.paint(painter, box, palette);
        if (compactCentre && shown.centreText) {
            const QRectF label = ring.labelRect(box);
            QFont font = mono(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, d), QFont::Bold));
            font = fittedFont(font, *shown.centreText, label.width(), 0.45);
            // Measured after fitting, because the fitted font may be smaller than the one asked
            // for and the block is centred by this height.
            const double textHeight = QFontMetricsF(font).height();
            const double pauseSize = shown.centrePauseSymbol ? 0.16 * d : 0;
            // Text and pause symbol are centred as one block: with d at 50 and text 14 high the
            // symbol is 8, so the text starts 11 above the centre and the symbol follows right
            // below it.
            const double top = label.center().y() - (textHeight + pauseSize) / 2;
            painter.setFont(font);
            painter.setPen(phase == CountdownTimerPhase::running ? primary : secondary);
            painter.drawText(QRectF(label.left(), top, label.width(), textHeight), Qt::AlignCenter | Qt::TextSingleLine,
                             *shown.centreText);
            if (shown.centrePauseSymbol)
                PanelSymbol::paint(painter, QStringLiteral("pause.fill"),
                                   QRectF(label.center().x() - pauseSize / 2, top + textHeight, pauseSize, pauseSize),
                                   secondary);
            // Leaves before the symbol code, which would otherwise draw over the text.
            return;
        }
        const double s = shown.symbolSize;
        PanelSymbol::paint(painter, shown.symbol, QRectF(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
                           shown.symbolColour);
    };
    // The time and status lines (and the details) in a column of `width` at `left`, aligned as given.
    const auto lineFonts = [&](WidgetTextStyle timeStyle, WidgetTextStyle statusStyle, double width) {
        QFont time = mono(widgetFont(scaledWidgetTextStyle(timeStyle, m), QFont::DemiBold));
        QFont status = widgetFont(scaledWidgetTextStyle(statusStyle, m), QFont::Medium);
        // Each line is fitted to the width by itself, so a long status does not shrink the time.
        return std::pair{fittedFont(time, shown.timeText, width, 0.5),
                         fittedFont(status, shown.statusText, width, 0.6)};
    };
    const auto detailFonts = [&](double width) {
        QFont label = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::DemiBold);
        QFont value = mono(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::Medium));
        return std::pair{fittedFont(label, shown.detailLabel, width, 0.6),
                         fittedFont(value, shown.detailValue, width, 0.5)};
    };
    // Stacks two lines with a gap of 1 and centres them in the column's height: lines of 20 and 14
    // in a column 64 high make a block of 35 that starts at 14.5. The alignment affects only the
    // horizontal placing.
    const auto drawLines = [&](const QFont& first, const QString& firstText, const QColor& firstColour,
                               const QFont& second, const QString& secondText, const QColor& secondColour,
                               const QRectF& column, Qt::Alignment align) {
        const double h1 = QFontMetricsF(first).height();
        const double h2 = QFontMetricsF(second).height();
        const double top = column.center().y() - (h1 + 1 + h2) / 2;
        painter.setFont(first);
        painter.setPen(firstColour);
        painter.drawText(QRectF(column.left(), top, column.width(), h1), align | Qt::TextSingleLine, firstText);
        painter.setFont(second);
        painter.setPen(secondColour);
        painter.drawText(QRectF(column.left(), top + h1 + 1, column.width(), h2), align | Qt::TextSingleLine,
                         secondText);
        return h1 + 1 + h2;
    };
    // The time is dimmed while idle or paused, when nothing is counting down.
    const QColor timeColour =
        phase == CountdownTimerPhase::running || phase == CountdownTimerPhase::finished ? primary : secondary;
    const QColor statusColour = phase == CountdownTimerPhase::finished ? focusGreen() : secondary;

    switch (shown.shape) {
    case Shape::compact:
        drawRing(QRectF(QPointF(0, 0), size), true);
        break;
    case Shape::tall: {
        const double padding = 0.06 * m;
        const double width = size.width() - 2 * padding;
        const auto [timeFont, statusFont] = lineFonts(WidgetTextStyle::callout, WidgetTextStyle::caption2, width);
        // All fonts are fitted before anything is drawn, because the height of the whole stack
        // decides where the ring starts. The sum must match the one in drawLines; then the block
        // fills its column exactly and begins at y.
        const double linesHeight = QFontMetricsF(timeFont).height() + 1 + QFontMetricsF(statusFont).height();
        const auto [labelFont, valueFont] = detailFonts(width);
        const double detailsHeight =
            shown.showsDetails ? QFontMetricsF(labelFont).height() + 1 + QFontMetricsF(valueFont).height() : 0;
        const double spacing = 0.1 * m;
        const double total = d + spacing + linesHeight + (shown.showsDetails ? spacing + detailsHeight : 0);
        double y = (size.height() - total) / 2;
        // The box is as wide as the column but only d high, so its centre, where the symbol goes,
        // lies on the slot's middle line.
        drawRing(QRectF(padding, y, width, d), false);
        y += d + spacing;
        drawLines(timeFont, shown.timeText, timeColour, statusFont, shown.statusText, statusColour,
                  QRectF(padding, y, width, linesHeight), Qt::AlignHCenter);
        y += linesHeight + spacing;
        if (shown.showsDetails)
            drawLines(labelFont, shown.detailLabel, secondary, valueFont, shown.detailValue, primary,
                      QRectF(padding, y, width, detailsHeight), Qt::AlignHCenter);
        break;
    }
    case Shape::wide: {
        const double padding = 0.1 * m;
        const double spacing = 0.16 * m;
        drawRing(QRectF(padding, (size.height() - d) / 2, d, d), false);
        const double left = padding + d + spacing;
        // The floor of 0 keeps a slot too narrow for the ring and its margins from giving the text
        // a negative width.
        const double remainingWidth = std::max(0.0, size.width() - padding - left);
        // Details split the rest into two equal columns with one spacing between. In a horizontal
        // slot of 180 by 60 the text starts at 60 and 114 remain, so each column is (114 - 9.6) /
        // 2 = 52.2 wide.
        const double columnWidth = shown.showsDetails ? (remainingWidth - spacing) / 2 : remainingWidth;
        const auto [timeFont, statusFont] = lineFonts(WidgetTextStyle::title3, WidgetTextStyle::caption, columnWidth);
        drawLines(timeFont, shown.timeText, timeColour, statusFont, shown.statusText, statusColour,
                  QRectF(left, 0, columnWidth, size.height()), Qt::AlignLeft);
        if (shown.showsDetails) {
            const auto [labelFont, valueFont] = detailFonts(columnWidth);
            drawLines(labelFont, shown.detailLabel, secondary, valueFont, shown.detailValue, primary,
                      QRectF(left + columnWidth + spacing, 0, columnWidth, size.height()), Qt::AlignLeft);
        }
        break;
    }
    }
    painter.restore();
}

} // namespace quayline
