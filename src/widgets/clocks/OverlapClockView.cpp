/*
 * Paints the hour and minute as two overlapping blocks of digits, with a caption beside or below
 * them when the slot has room. OverlapClockView::layout() picks the arrangement from the slot's
 * shape and measures the caption to place it; paint() then builds the numerals and the caption
 * from the same date and hands each its rectangle. The caption's text, height and drawing all come
 * from one list of lines, so what is measured matches what is drawn in number and order of lines.
 * Nothing is kept between calls: each paint works the layout out again.
 */
#include "widgets/clocks/OverlapClockView.h"

#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockSlotShape.h"
#include "widgets/clocks/FittedNumeral.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

struct CaptionLine {
    QString text;
    QFont font;
    QColor colour;
};

// Single source for lines(), height() and paint(): a line added here is listed, measured and drawn
// together. The palette affects only colours, which is why the first two can pass a default one.
// At least the weekday is returned; the period follows only when the reading has one.
std::vector<CaptionLine> captionLines(const OverlapCaption& caption, const QPalette& palette) {
    const QLocale locale;
    const QDate day = caption.reading.zoned().date();
    const QFont bold = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, caption.dim), QFont::Bold);
    const QFont semibold = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, caption.dim), QFont::DemiBold);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    std::vector<CaptionLine> lines;
    if (caption.showsDate) {
        lines.push_back({locale.toString(day, QStringLiteral("dddd")), bold, primary});
        lines.push_back({locale.toString(day, QStringLiteral("MMM d")), semibold,
                         widgetForeground(palette, WidgetForeground::secondary)});
    } else {
        lines.push_back({locale.toString(day, QStringLiteral("ddd")), bold, primary});
    }
    if (const std::optional<QString> period = caption.reading.periodText())
        lines.push_back({*period,
                         widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, caption.dim), QFont::DemiBold),
                         ClockFamily::accentColor()});
    return lines;
}

} // namespace

// Both blocks have the same size and sit in opposite corners of an area inset by a tenth of the
// shorter side; they overlap because each takes more than half of that area's height. A 100 × 100
// size gives an inner area of 80 × 80 and blocks 80 × 56, so the hour spans y 10 to 66 and the
// minutes 34 to 90. At 200 × 100 the inner area is 180 × 80, which counts as wide: the blocks
// become 111.6 × 64 and also step sideways, overlapping by 43.2.
OverlapNumerals::Blocks OverlapNumerals::blocks() const {
    const double e = 0.1 * std::min(size.width(), size.height());
    const QRectF inner(e, e, size.width() - 2 * e, size.height() - 2 * e);
    const bool wide = inner.width() >= 1.6 * inner.height();
    const double bw = wide ? 0.62 * inner.width() : inner.width();
    const double bh = wide ? 0.8 * inner.height() : 0.7 * inner.height();
    return {QRectF(inner.left(), inner.top(), bw, bh), QRectF(inner.right() - bw, inner.bottom() - bh, bw, bh)};
}

// The hour must be painted first: the minutes go over it, and their reduced alpha lets the hour
// show through where the blocks cross.
void OverlapNumerals::paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
    const Blocks placed = blocks();
    FittedNumeral{reading.hourText(),
                  QFont::Black,
                  FittedNumeral::Design::rounded,
                  ClockFamily::accentColor(),
                  Qt::AlignLeft | Qt::AlignTop,
                  1,
                  QStringLiteral("00")}
        .paint(painter, placed.hour.translated(origin));
    QColor minuteColour = widgetForeground(palette, WidgetForeground::primary);
    // Multiplied rather than set, so a palette colour that is already translucent stays so: 1
    // becomes 0.88, 0.5 becomes 0.44.
    minuteColour.setAlphaF(minuteColour.alphaF() * 0.88f);
    FittedNumeral{QStringLiteral("%1").arg(reading.minute, 2, 10, QLatin1Char('0')),
                  QFont::Black,
                  FittedNumeral::Design::rounded,
                  minuteColour,
                  Qt::AlignRight | Qt::AlignBottom,
                  1,
                  std::nullopt}
        .paint(painter, placed.minute.translated(origin));
}

QStringList OverlapCaption::lines() const {
    QStringList texts;
    for (const CaptionLine& line : captionLines(*this, QPalette()))
        texts << line.text;
    return texts;
}

// Sums the unfitted line heights plus a gap of 1 between neighbours, so three lines add 2. The
// lower bound of 1 keeps the unsigned subtraction from wrapping if the list were ever empty.
double OverlapCaption::height() const {
    const std::vector<CaptionLine> shown = captionLines(*this, QPalette());
    double total = 0;
    for (const CaptionLine& line : shown)
        total += QFontMetricsF(line.font).height();
    return total + double(std::max<std::size_t>(shown.size(), 1) - 1);
}

void OverlapCaption::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    std::vector<CaptionLine> shown = captionLines(*this, palette);
    double y = rect.top();
    painter.save();
    for (CaptionLine& line : shown) {
        // The font is fitted to the width before it is measured, so the step to the next line
        // follows the fitted height. The drawn block can therefore differ from height(), which
        // knows no width.
        line.font = fittedFont(line.font, line.text, rect.width(), 0.5);
        const double lineHeight = QFontMetricsF(line.font).height();
        painter.setFont(line.font);
        painter.setPen(line.colour);
        const Qt::Alignment horizontal = alignment & Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter;
        painter.drawText(QRectF(rect.left(), y, rect.width(), lineHeight),
                         int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, line.text);
        y += lineHeight + 1;
    }
    painter.restore();
}

// The order of the tests matters: a slot that is not long keeps the compact default, a tall one
// stacks the caption below, and only what remains is split into numerals alone or numerals with a
// caption beside them.
OverlapClockView::Layout OverlapClockView::layout() const {
    const ClockSlotShape shape(size, isVertical);
    const double m = shape.m();
    const ClockReading reading(date, settings);
    Layout layout;
    layout.numerals = QRectF(QPointF(0, 0), size);
    if (!shape.isLong()) return layout;
    if (shape.isTall()) {
        layout.shape = Shape::tall;
        layout.captionShowsDate = shape.isVeryLong();
        const QSizeF numerals(shape.w, std::min(1.02 * shape.w, 0.72 * shape.h));
        const double captionHeight = OverlapCaption{reading, m, layout.captionShowsDate, Qt::AlignHCenter}.height();
        const double spacing = 0.1 * m;
        // Numerals, spacing and caption are centred as one group, so a caption that gains a line
        // moves the numerals up too.
        const double top = (shape.h - numerals.height() - spacing - captionHeight) / 2;
        layout.numerals = QRectF(QPointF(0, top), numerals);
        layout.caption = QRectF(0, top + numerals.height() + spacing, shape.w, captionHeight);
        return layout;
    }
    if (!shape.isVeryLong()) {
        layout.shape = Shape::numeralsOnly;
        return layout;
    }
    layout.shape = Shape::wide;
    layout.captionShowsDate = true;
    const double spacing = 0.14 * m;
    layout.numerals = QRectF(0, 0, 0.64 * shape.w, shape.h);
    const double captionHeight = OverlapCaption{reading, m, true, Qt::AlignLeft}.height();
    // With a width of 300 and m of 100 the numerals end at 192, the caption starts at 206 and has
    // 94 left. The width is held at zero or more in case the spacing uses up the rest.
    const double left = layout.numerals.right() + spacing;
    layout.caption = QRectF(left, (shape.h - captionHeight) / 2, std::max(0.0, shape.w - left), captionHeight);
    return layout;
}

// The caption is rebuilt with the same m, date flag and alignment that layout() measured it with;
// changing one of them in one place only would leave the reserved rectangle wrong for the text.
void OverlapClockView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout shown = layout();
    const ClockReading reading(date, settings);
    OverlapNumerals{reading, shown.numerals.size()}.paint(painter, shown.numerals.topLeft(), palette);
    if (shown.caption)
        OverlapCaption{reading, ClockSlotShape(size, isVertical).m(), shown.captionShowsDate,
                       shown.shape == Shape::wide ? Qt::AlignLeft : Qt::AlignHCenter}
            .paint(painter, *shown.caption, palette);
}

} // namespace quayline
