/*
 * Paints the faces and panel graphics of the system metrics from plain value structs.
 * SystemMetricView::paint() picks an arrangement from the style and the layout's shape, measures
 * the texts, places ring, symbol and texts, and hands the larger graphic to SystemChart,
 * SystemCoreBars or SystemSegmentBar. Most sizes are fractions of the slot's short side, so a face
 * scales as a whole. drawsSameAs() compares reduced copies made by drawnDisplay(), which therefore
 * has to follow what paint() draws. The chart and the two bars save and restore the painter around
 * their clip, brush and hints.
 */
#include "widgets/system/SystemMetricViews.h"

#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetSparkline.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemMetricFormatting.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The role of a text on the face; it decides the weight, the foreground level and how far the text
// may shrink.
enum class Piece { value, title, caption };

using Text = SystemFaceText;

// The caption ignores `base` and is set in caption2, whatever the caller passes.
QFont pieceFont(Piece piece, WidgetTextStyle base, double reference) {
    switch (piece) {
    case Piece::value: return systemFaceFont(base, reference, QFont::Bold);
    case Piece::title: return systemFaceFont(base, reference, QFont::Medium);
    case Piece::caption: return systemFaceFont(WidgetTextStyle::caption2, reference);
    }
    return {};
}

Text piece(Piece kind, const QString& text, WidgetTextStyle base, double reference, const QPalette& palette) {
    const WidgetForeground level = kind == Piece::value ? WidgetForeground::primary : WidgetForeground::secondary;
    return {text, pieceFont(kind, base, reference), widgetForeground(palette, level)};
}

void drawText(QPainter& painter, const QRectF& rect, const Text& text, Qt::Alignment alignment, double minimumScale) {
    text.paint(painter, rect, alignment, minimumScale);
}

double minimumScale(Piece kind) {
    return kind == Piece::value ? 0.5 : 0.6;
}

void drawSymbol(QPainter& painter, const QString& name, const QPointF& centre, double size, const QColor& colour) {
    paintSystemFaceSymbol(painter, name, centre, size, colour);
}

// The line is a tenth of the diameter but at least 3: a ring of 50 gets 5, one of 20 gets 3
// instead of 2. The diameter is taken from the width alone, so the rectangle has to be square.
void drawRing(QPainter& painter, const SystemMetricDisplay& display, const QRectF& square, const QPalette& palette) {
    const double d = square.width();
    WidgetGaugeRing ring;
    ring.progress = display.fraction;
    ring.lineWidth = std::max(0.1 * d, 3.0);
    ring.tint = display.tint;
    ring.trackOpacity = 0.15;
    ring.paint(painter, square, palette);
}

// History values run from 0 to 1, so the maximum is fixed at 1 and the chart does not rescale to
// its own peak. There is no second series, which leaves the orange unused.
SystemChart historyChart(const SystemMetricDisplay& display) {
    return {display.history, display.tint, 1.0, std::nullopt, SystemTints::orange()};
}

} // namespace

void SystemChart::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // The corner follows the shorter side: a chart of 100 × 40 gets a radius of 5.6.
    const double radius = 0.14 * std::min(rect.width(), rect.height());
    QPainterPath card;
    card.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = widgetForeground(palette, WidgetForeground::primary);
    background.setAlphaF(0.06);
    painter.fillPath(card, background);
    // Intersecting keeps a clip the caller has already set, and the card's shape stops the filled
    // series from showing outside the rounded corners. The restore at the end lifts it again.
    painter.setClipPath(card, Qt::IntersectClip);
    const QRectF lineRect = rect.adjusted(0, 2, 0, 0);
    // A line needs two points, so a lone value is repeated: {0.4} becomes {0.4, 0.4}. Other
    // lengths, empty included, pass through unchanged.
    const auto doubled = [](const std::vector<double>& series) {
        return series.size() == 1 ? std::vector<double>{series.front(), series.front()} : series;
    };
    if (!values.empty()) {
        // The second series is drawn later, so it lies over the first, and it shares the same
        // maximum so that both can be compared. It depends on the first: with `values` empty it is
        // not drawn, even if it has points.
        WidgetSparkline{doubled(values), maxValue, tint, 1.5, true}.paint(painter, lineRect);
        if (secondary && !secondary->empty())
            WidgetSparkline{doubled(*secondary), maxValue, secondaryTint, 1.5, false}.paint(painter, lineRect);
    } else if (showsPlaceholder(rect.size())) {
        // The larger caption style needs a height of 40; lower charts fall back to caption2.
        const WidgetTextStyle style = rect.height() >= 40 ? WidgetTextStyle::caption : WidgetTextStyle::caption2;
        const Text placeholder{QCoreApplication::translate("SystemChart", "Collecting\u2026"), widgetFont(style),
                               widgetForeground(palette, WidgetForeground::tertiary)};
        drawText(painter, rect.adjusted(3, 0, -3, 0), placeholder, Qt::AlignHCenter, 0.5);
    }
    painter.restore();
}

// The gap is 30% of one bar's share of the width, at most 2. For 10 bars, a width of 100 gives
// min(3, 2) = 2 and a width of 30 gives 0.9. A count of 0 is treated as 1 to avoid dividing by
// zero.
double SystemCoreBars::spacing(double width, std::size_t count) {
    return std::min(width / double(std::max<std::size_t>(count, 1)) * 0.3, 2.0);
}

// What the gaps leave is split evenly: 10 bars in 100 have 9 gaps of 2, so a bar is (100 - 18) /
// 10 = 8.2 wide. Bars stop narrowing at 1. paint() steps by this width plus spacing(), so the two
// must use the same count and width.
double SystemCoreBars::barWidth(double width, std::size_t count) {
    const double n = double(std::max<std::size_t>(count, 1));
    const double gaps = double(count > 0 ? count - 1 : 0);
    return std::max((width - gaps * spacing(width, count)) / n, 1.0);
}

// The higher limit is tested first, since a value of 0.95 passes both. The limits are inclusive:
// 0.75 is already orange and 0.9 already red.
QColor SystemCoreBars::barColor(double value, const QColor& tint) {
    if (value >= 0.9) return SystemTints::red();
    if (value >= 0.75) return SystemTints::orange();
    return tint;
}

void SystemCoreBars::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (values.empty() || rect.width() <= 0 || rect.height() <= 0) return;
    const double s = spacing(rect.width(), values.size());
    const double b = barWidth(rect.width(), values.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor track = widgetForeground(palette, WidgetForeground::primary);
    track.setAlphaF(0.12);
    double x = rect.left();
    for (double value : values) {
        const double radius = b / 2;
        const QRectF bar(x, rect.top(), b, rect.height());
        painter.setBrush(track);
        painter.drawRoundedRect(bar, radius, radius);
        // std::clamp() would let a NaN through into the geometry, so values that are not finite
        // are caught first and count as 0.
        const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
        // An idle processor keeps a stub of up to 2 at the bottom, so its bar does not vanish. In
        // a rectangle 40 high with bars 8.2 wide, 0.5 gives 20 and 0 gives 2.
        const double height = std::max(v * rect.height(), std::min(2.0, b));
        painter.setBrush(barColor(value, tint));
        // A short bar takes half its height as radius, as half the width would be too much: the
        // stub of 2 gets 1 instead of 4.1.
        painter.drawRoundedRect(QRectF(x, rect.bottom() - height, b, height), std::min(radius, height / 2),
                                std::min(radius, height / 2));
        x += b + s;
    }
    painter.restore();
}

void SystemSegmentBar::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    // The bar has its own thickness and sits on the rectangle's vertical middle, so the
    // rectangle's height affects the position but not the size.
    const QRectF bar(rect.left(), rect.center().y() - thickness / 2, rect.width(), thickness);
    if (bar.width() <= 0 || bar.height() <= 0) return;
    QPainterPath capsule;
    capsule.addRoundedRect(bar, thickness / 2, thickness / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = widgetForeground(palette, WidgetForeground::primary);
    track.setAlphaF(0.12);
    painter.fillPath(capsule, track);
    // Segments are square rectangles; the clip rounds those at the ends and cuts off whatever runs
    // past the bar, as the fractions are not scaled to add up to 1.
    painter.setClipPath(capsule, Qt::IntersectClip);
    double x = bar.left();
    for (const SystemMetricSegment& segment : segments) {
        // One unit of a segment's share becomes the gap after it. In a bar of 200, shares of 0.5
        // and 0.25 draw 0 to 99 and 100 to 149, and the next starts at 150. A share below one unit
        // draws nothing but still moves on by 1.
        const double width = std::max(bar.width() * segment.fraction - 1, 0.0);
        painter.fillRect(QRectF(x, bar.top(), width, bar.height()), segment.color);
        x += width + 1;
    }
    painter.restore();
}

// The comparison is strict: with a short side of 60, a length of 150 has no accessory and 151 has
// one. The length is the height in a vertical layout and the width otherwise.
bool SystemMetricView::showsAccessory() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    return (layout.isVertical ? h : w) > 2.5 * std::min(w, h);
}

bool SystemMetricView::showsCaption() const {
    return showsAccessory() && std::min(layout.size.width(), layout.size.height()) >= 60 && display.caption.has_value();
}

// A slot with a short side of 50 gets 7; below about 29 the minimum of 4 takes over.
double SystemMetricView::segmentThickness() const {
    return std::max(0.14 * std::min(layout.size.width(), layout.size.height()), 4.0);
}

// Made for comparing, not for painting. When paint() starts to use a field in some arrangement,
// that field has to be kept here too, or a change to it will not cause a repaint.
SystemMetricDisplay SystemMetricView::drawnDisplay() const {
    SystemMetricDisplay drawn = display;
    const WidgetLayout::Shape shape = layout.shape();
    if (style == SystemMetricStyle::gauge) {
        // From here `fraction` is a step number, not a share: 0.5 and 0.5001 both become 1024 and
        // count as equal. Clamping first makes 1.0 and 1.3 equal as well.
        drawn.fraction = std::round(std::clamp(display.fraction, 0.0, 1.0) * 2048);
        // The compact gauge has no title; an accessory of bars draws no history.
        if (shape == WidgetLayout::Shape::compact) drawn.title.clear();
        const bool accessory = shape != WidgetLayout::Shape::compact && showsAccessory();
        const bool history = accessory && (display.accessory.kind == SystemMetricAccessory::Kind::history ||
                                           (display.accessory.cores.empty() && display.accessory.segments.empty()));
        if (!accessory) drawn.accessory = {};
        if (!history) drawn.history.clear();
    } else {
        // The chart style draws neither ring nor accessory, so changes to those must not count as
        // a difference.
        drawn.fraction = 0;
        drawn.accessory = {};
        if (shape == WidgetLayout::Shape::compact || (shape == WidgetLayout::Shape::tall && !showsAccessory()))
            drawn.title.clear();
    }
    // In both styles the wide arrangement is the one with a caption.
    if (shape != WidgetLayout::Shape::wide || !showsCaption()) drawn.caption.reset();
    return drawn;
}

bool SystemMetricView::drawsSameAs(const SystemMetricView& other) const {
    return style == other.style && layout == other.layout && drawnDisplay() == other.drawnDisplay();
}

// Draws from the origin to layout.size, so the caller must move the painter to the slot first. A
// gauge returns early; the code after it handles the chart style.
void SystemMetricView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    if (m <= 0) return;
    const WidgetLayout::Shape shape = layout.shape();
    // Cores or segments with an empty list of their own fall through to the history chart, so the
    // accessory's place is not left blank.
    const auto drawAccessory = [&](const QRectF& rect) {
        const SystemMetricAccessory& accessory = display.accessory;
        if (accessory.kind == SystemMetricAccessory::Kind::cores && !accessory.cores.empty())
            SystemCoreBars{accessory.cores, display.tint}.paint(painter, rect, palette);
        else if (accessory.kind == SystemMetricAccessory::Kind::segments && !accessory.segments.empty())
            SystemSegmentBar{accessory.segments, segmentThickness()}.paint(painter, rect, palette);
        else
            historyChart(display).paint(painter, rect, palette);
    };
    const auto text = [&](Piece kind, const QString& content, WidgetTextStyle base, double reference) {
        return piece(kind, content, base, reference, palette);
    };
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);

    if (style == SystemMetricStyle::gauge) {
        if (shape == WidgetLayout::Shape::compact) {
            // A 50 × 50 slot gives a ring of 48 with a line of 4.8. The inset of 8.16 on each side
            // keeps the value clear of that line and leaves it a width of 31.68.
            const double d = 0.96 * m;
            const QRectF ring(w / 2 - d / 2, h / 2 - d / 2, d, d);
            drawRing(painter, display, ring, palette);
            const double inset = 0.17 * d;
            const Text value = text(Piece::value, display.value, WidgetTextStyle::caption2, d);
            const double symbolSize = 0.2 * d;
            // Symbol and value are centred as one block. The symbol is placed by its centre and
            // the text by its rectangle, hence the half symbol size added below.
            const double stack = symbolSize + value.height();
            const double top = h / 2 - stack / 2;
            drawSymbol(painter, display.symbol, QPointF(w / 2, top + symbolSize / 2), symbolSize, secondary);
            drawText(painter, QRectF(ring.left() + inset, top + symbolSize, d - 2 * inset, value.height()), value,
                     Qt::AlignHCenter, minimumScale(Piece::value));
        } else if (shape == WidgetLayout::Shape::tall) {
            const double d = 0.84 * m;
            const double spacing = 0.1 * m;
            const Text value = text(Piece::value, display.value, WidgetTextStyle::callout, m);
            const Text title = text(Piece::title, display.title, WidgetTextStyle::caption2, m);
            const bool accessory = showsAccessory();
            const double accessoryHeight = 0.62 * m;
            // The total is needed before drawing so that the block can be centred. It has to add
            // the same heights and gaps as the steps of `y` below; a gap changed in one place
            // alone shifts the face off centre.
            const double stack = d + spacing + value.height() + title.height() +
                                 (accessory ? spacing + accessoryHeight : 0);
            double y = h / 2 - stack / 2;
            const QRectF ring(w / 2 - d / 2, y, d, d);
            drawRing(painter, display, ring, palette);
            drawSymbol(painter, display.symbol, ring.center(), 0.36 * d, display.tint);
            y += d + spacing;
            drawText(painter, QRectF(0, y, w, value.height()), value, Qt::AlignHCenter, minimumScale(Piece::value));
            y += value.height();
            drawText(painter, QRectF(0, y, w, title.height()), title, Qt::AlignHCenter, minimumScale(Piece::title));
            y += title.height() + spacing;
            if (accessory) drawAccessory(QRectF(0.04 * m, y, w - 0.08 * m, accessoryHeight));
        } else {
            // In a 200 × 60 slot the ring spans 4.8 to 56.4 and the text starts at 66. The
            // accessory column is 72 wide and starts at 123.2, so the text ends one gap before it,
            // at 113.6.
            const double padding = 0.08 * m;
            const double spacing = 0.16 * m;
            const double d = 0.86 * m;
            const QRectF ring(padding, h / 2 - d / 2, d, d);
            drawRing(painter, display, ring, palette);
            drawSymbol(painter, display.symbol, ring.center(), 0.36 * d, display.tint);
            const bool accessory = showsAccessory();
            // Without an accessory the column counts as 0 and the text may run up to the right
            // padding.
            const double column = accessory ? accessoryColumnWidth() : 0;
            const double textLeft = ring.right() + spacing;
            const double textRight = w - padding - (accessory ? column + spacing : 0);
            const Text title = text(Piece::title, display.title, WidgetTextStyle::caption, m);
            const Text value = text(Piece::value, display.value, WidgetTextStyle::title3, m);
            const double stack = title.height() + value.height();
            const double top = h / 2 - stack / 2;
            drawText(painter, QRectF(textLeft, top, textRight - textLeft, title.height()), title, Qt::AlignLeft,
                     minimumScale(Piece::title));
            drawText(painter, QRectF(textLeft, top + title.height(), textRight - textLeft, value.height()), value,
                     Qt::AlignLeft, minimumScale(Piece::value));
            if (accessory) {
                const bool caption = showsCaption();
                const Text captionText = text(Piece::caption, display.caption.value_or(QString()),
                                              WidgetTextStyle::caption2, m);
                // The graphic gives up height for the caption: with a short side of 60 it is 25.2
                // high instead of 37.2, followed by a gap of 3.6 and the caption. The two are
                // centred together.
                const double accessoryHeight = (caption ? 0.42 : 0.62) * m;
                const double columnStack = accessoryHeight + (caption ? 0.06 * m + captionText.height() : 0);
                const double left = w - padding - column;
                const double y = h / 2 - columnStack / 2;
                drawAccessory(QRectF(left, y, column, accessoryHeight));
                if (caption)
                    drawText(painter, QRectF(left, y + accessoryHeight + 0.06 * m, column, captionText.height()),
                             captionText, Qt::AlignLeft, minimumScale(Piece::caption));
            }
        }
        return;
    }

    // Chart style.
    if (shape == WidgetLayout::Shape::compact) {
        const double spacing = 0.05 * m;
        const double symbolSize = 0.2 * m;
        const Text value = text(Piece::value, display.value, WidgetTextStyle::caption2, m);
        // The taller of symbol and value sets the row, and the chart takes the height left below
        // it. If nothing is left, SystemChart::paint() returns without drawing.
        const double row = std::max(symbolSize, value.height());
        drawSymbol(painter, display.symbol, QPointF(symbolSize / 2, row / 2), symbolSize, display.tint);
        const double valueLeft = symbolSize + 0.04 * m;
        drawText(painter, QRectF(valueLeft, 0, w - valueLeft, row), value, Qt::AlignLeft, minimumScale(Piece::value));
        historyChart(display).paint(painter, QRectF(0, row + spacing, w, h - row - spacing), palette);
    } else if (shape == WidgetLayout::Shape::tall) {
        const double padding = 0.06 * m;
        const double spacing = 0.08 * m;
        const double symbolSize = 0.3 * m;
        const Text value = text(Piece::value, display.value, WidgetTextStyle::callout, m);
        // The title follows the accessory's length rule, though no accessory is drawn here. A
        // shorter slot skips its height as well, which goes to the chart.
        const bool title = showsAccessory();
        const Text titleText = text(Piece::title, display.title, WidgetTextStyle::caption2, m);
        double y = padding;
        drawSymbol(painter, display.symbol, QPointF(w / 2, y + symbolSize / 2), symbolSize, display.tint);
        y += symbolSize + spacing;
        drawText(painter, QRectF(0, y, w, value.height()), value, Qt::AlignHCenter, minimumScale(Piece::value));
        y += value.height();
        if (title) {
            drawText(painter, QRectF(0, y, w, titleText.height()), titleText, Qt::AlignHCenter,
                     minimumScale(Piece::title));
            y += titleText.height();
        }
        y += spacing;
        // `y` already includes the top padding, so taking off one more padding ends the chart that
        // far above the bottom edge.
        historyChart(display).paint(painter, QRectF(0, y, w, h - padding - y), palette);
    } else {
        const double padding = 0.04 * m;
        const double spacing = 0.06 * m;
        const double symbolSize = 0.2 * m;
        const Text title = text(Piece::title, display.title, WidgetTextStyle::caption2, m);
        const Text value = text(Piece::value, display.value, WidgetTextStyle::caption, m);
        const bool caption = showsCaption();
        const Text captionText = text(Piece::caption, display.caption.value_or(QString()), WidgetTextStyle::caption2, m);
        const double row = std::max({symbolSize, title.height(), value.height()});
        const double left = padding;
        const double right = w - padding;
        drawSymbol(painter, display.symbol, QPointF(left + symbolSize / 2, row / 2), symbolSize, display.tint);
        // The row is filled from the right: value, caption, then title. With 195.2 between the
        // paddings of a 200 × 60 slot, the value may take 97.6 and the caption 65.1; longer texts
        // have to shrink into that.
        const double valueWidth = std::min(value.width(), (right - left) / 2);
        drawText(painter, QRectF(right - valueWidth, 0, valueWidth, row), value, Qt::AlignRight,
                 minimumScale(Piece::value));
        // Left edge of whatever stands right of the title: the value, or the caption once it is
        // placed. A value 40 wide starts at 157.6, and a caption 50 wide then starts at 102.8.
        double captionLeft = right - valueWidth;
        if (caption) {
            const double captionWidth =
                std::min(captionText.width(), (right - left) / 3);
            captionLeft -= 0.08 * m + captionWidth;
            drawText(painter, QRectF(captionLeft, 0, captionWidth, row), captionText, Qt::AlignRight,
                     minimumScale(Piece::caption));
        }
        // The title gets the rest: in that example 17.4 to 98, so 80.6 wide. The width stops at 0
        // when value and caption leave no room.
        const double titleLeft = left + symbolSize + 0.05 * m;
        drawText(painter, QRectF(titleLeft, 0, std::max(captionLeft - 0.08 * m - titleLeft, 0.0), row), title,
                 Qt::AlignLeft, minimumScale(Piece::title));
        historyChart(display).paint(painter, QRectF(left, row + spacing, right - left, h - row - spacing), palette);
    }
}

} // namespace quayline
