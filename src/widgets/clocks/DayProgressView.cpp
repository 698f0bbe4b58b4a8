/*
 * Draws how much of a period has passed as a ring with a percentage, adding a label and a progress
 * bar where the layout has room. Painting gathers the date, the chosen period and the application
 * palette, then passes them as arguments to one static-style routine that can draw any date. The
 * layout's shape selects one of three arrangements. Most lengths are fractions of the shorter
 * side, so the face scales with its tile.
 */
#include "widgets/clocks/DayProgressView.h"

#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

// The interface font's digits are all one width already.
QFont mono(QFont font) {
    return font;
}

void paintRing(QPainter& painter, const QRectF& box, double fraction, const QColor& accent, const QPalette& palette) {
    const double d = box.width();
    // The stroke is 11% of the diameter but at least 3: a ring 100 wide gets 11, one 20 wide gets
    // 3 instead of 2.2.
    WidgetGaugeRing{fraction, std::max(0.11 * d, 3.0), accent, 0.15}.paint(painter, box, palette);
}

} // namespace

DayProgressView::DayProgressView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context) {
    // The timeline needs both services. Without it date() asks the clock directly, or
    // DayProgressWidget when there is no clock either.
    if (context.services.clock && context.services.scheduler)
        m_timeline = widgetTimeline(*this, *context.services.clock, *context.services.scheduler, 60);
}

DayProgressView::~DayProgressView() = default;

DayProgressView::Shape DayProgressView::shape(const WidgetLayout& layout) {
    return layout.shape();
}

bool DayProgressView::showsBar(const WidgetLayout& layout) {
    const double m = std::min(layout.size.width(), layout.size.height());
    // The long side follows the layout's orientation. A horizontal wide face of 200 by 50 shows
    // the bar, since 200 exceeds 2.5 times 50; one of 120 by 50 does not.
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    return shape(layout) == Shape::wide && along > 2.5 * m;
}

QDateTime DayProgressView::date() const {
    // The timeline's date is used only once it is valid, so a paint before that still gets a
    // present date.
    if (m_timeline && m_timeline->date().isValid()) return m_timeline->date();
    return m_context.services.clock ? m_context.services.clock->wallNow() : DayProgressWidget::now();
}

QString DayProgressView::percentText(double fraction) {
    // wholePercent() decides the rounding and the formatter then gets an exact hundredth, so 42 is
    // passed on as 0.42.
    return formatPercent(DayProgressWidget::wholePercent(fraction) / 100.0);
}

void DayProgressView::paintFace(QPainter& painter, const WidgetLayout& layout, const QDateTime& at,
                                DayProgressPeriod period, const QPalette& palette) {
    // The fraction and both labels come from this one local date, so they cannot disagree about
    // the day.
    const QDateTime date = at.toLocalTime();
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const double fraction = DayProgressWidget::elapsedFraction(date, period);
    const QString percent = percentText(fraction);
    const QColor accent = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    // The full label when it fits on one line, else the short one, shrunk as far as 60%.
    const auto labelFor = [&](WidgetTextStyle style, double width) {
        // Measured with the same font that is returned, so the caller must draw the label with the
        // font from the pair.
        const QFont font = widgetFont(scaledWidgetTextStyle(style, m), QFont::DemiBold);
        const QString full = DayProgressWidget::periodLabel(date, period);
        if (QFontMetricsF(font).horizontalAdvance(full) <= width) return std::pair{font, full};
        const QString brief = DayProgressWidget::shortPeriodLabel(date, period);
        return std::pair{fittedFont(font, brief, width, 0.6), brief};
    };
    const QFont percentFont = mono(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::Bold));

    // Paired with restore() at the end, so the hints, font and pen set here do not leak to the
    // caller. Each case therefore leaves by break, not by return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (shape(layout)) {
    case Shape::compact: {
        const double d = 0.86 * m;
        const QRectF box((size.width() - d) / 2, (size.height() - d) / 2, d, d);
        paintRing(painter, box, fraction, accent, palette);
        // An inset of 20% on each side leaves 60% of the ring for the text: with m at 50 the ring
        // is 43 wide and the text gets 25.8.
        const QRectF inside = box.adjusted(0.2 * d, 0.2 * d, -0.2 * d, -0.2 * d);
        // Scaled by the ring's diameter rather than by m, then shrunk to no less than half if the
        // percentage is still too wide.
        QFont font = mono(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 1.1 * d), QFont::Bold));
        painter.setFont(fittedFont(font, percent, inside.width(), 0.5));
        painter.setPen(primary);
        painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, percent);
        break;
    }
    case Shape::tall: {
        const double d = 0.8 * m;
        const double spacing = 0.14 * m;
        const auto [labelFont, label] = labelFor(WidgetTextStyle::caption2, size.width());
        // Fitted before the heights are taken, because the centring below needs the height of the
        // font that is actually drawn.
        const QFont fitted = fittedFont(percentFont, percent, size.width(), 0.6);
        const double h1 = QFontMetricsF(labelFont).height();
        const double h2 = QFontMetricsF(fitted).height();
        // Centres ring, label and percentage as one block. With m at 50 the ring takes 40 and the
        // two gaps 7 each, so the block is 54 plus both text heights. If that exceeds the face, it
        // overflows equally at top and bottom.
        double y = (size.height() - (d + spacing + h1 + spacing + h2)) / 2;
        paintRing(painter, QRectF((size.width() - d) / 2, y, d, d), fraction, accent, palette);
        y += d + spacing;
        painter.setFont(labelFont);
        painter.setPen(secondary);
        painter.drawText(QRectF(0, y, size.width(), h1), Qt::AlignHCenter | Qt::TextSingleLine, label);
        y += h1 + spacing;
        painter.setFont(fitted);
        painter.setPen(primary);
        painter.drawText(QRectF(0, y, size.width(), h2), Qt::AlignHCenter | Qt::TextSingleLine, percent);
        break;
    }
    case Shape::wide: {
        const double d = 0.72 * m;
        const double padding = 0.14 * m;
        // Where the text column starts: with m at 50 this is 7 + 36 + 9 = 52, and a face 200 wide
        // leaves 141 for the text after the right padding.
        const double left = padding + d + 0.18 * m;
        // Held at 0 or more, since a narrow face could otherwise give the text and the bar a
        // negative width.
        const double width = std::max(0.0, size.width() - padding - left);
        paintRing(painter, QRectF(padding, (size.height() - d) / 2, d, d), fraction, accent, palette);
        const auto [labelFont, label] = labelFor(WidgetTextStyle::caption, width);
        const double h1 = QFontMetricsF(labelFont).height();
        const double h2 = QFontMetricsF(percentFont).height();
        const bool bar = showsBar(layout);
        // The gaps and the bar are a fixed 3 and do not scale with m. This sum must match the
        // steps added to y below, or the block is no longer centred.
        const double total = h1 + 3 + h2 + (bar ? 3 + 3 : 0);
        double y = (size.height() - total) / 2;
        painter.setFont(labelFont);
        painter.setPen(secondary);
        painter.drawText(QRectF(left, y, width, h1), Qt::AlignLeft | Qt::TextSingleLine, label);
        y += h1 + 3;
        painter.setFont(percentFont);
        painter.setPen(primary);
        painter.drawText(QRectF(left, y, width, h2), Qt::AlignLeft | Qt::TextSingleLine, percent);
        y += h2 + 3;
        if (bar) WidgetProgressBar{fraction, accent, 3}.paint(painter, QRectF(left, y, width, 3), palette);
        break;
    }
    }
    painter.restore();
}

void DayProgressView::paint(QPainter& painter, const QSizeF& size) {
    // The period is taken from the options at each paint rather than cached as a separate field.
    paintFace(painter, {size, m_context.isVertical}, date(), DayProgressWidget::period(m_context.options),
              QGuiApplication::palette());
}

} // namespace quayline
