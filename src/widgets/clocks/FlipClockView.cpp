/*
 * Draws a split-flap clock from a slot size, settings and a date. layout() chooses between two
 * stacked cards, a column and a row, and computes every frame; paint() then hands each frame to a
 * FlipCard and the optional one to a FlipDateLabel. Nothing is kept between calls, so the geometry
 * is worked out again at each paint. interval() and layout() share one test for the seconds card,
 * which keeps the redraw rate in step with what is shown.
 */
#include "widgets/clocks/FlipClockView.h"

#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/ClockSlotShape.h"
#include "widgets/clocks/FittedNumeral.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "kit/FittedFont.h"

#include <algorithm>

namespace quayline {

namespace {

QColor grey(double level, double opacity = 1) {
    return QColor::fromRgbF(float(level), float(level), float(level), float(opacity));
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A short slot has no room for a third card, so the setting alone is not enough. Both interval()
// and layout() must ask here: a seconds card redrawn every 60 seconds would stand still.
bool showsSeconds(const ClockSlotShape& shape, const ClockStyleSettings& settings) {
    return settings.showSeconds && shape.isLong();
}

struct DateFonts {
    QFont weekday;
    QFont day;
    QFont month;
};

DateFonts dateFonts(double dim) {
    return {widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, dim), QFont::Bold),
            widgetFont(scaledWidgetTextStyle(WidgetTextStyle::title3, dim), QFont::Bold),
            widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, dim), QFont::DemiBold)};
}

} // namespace

// The layers are painted from back to front: shadow, body, two halves, digits, hinge, pins, period
// and rim. Changing the order changes what covers what.
void FlipCard::paint(QPainter& painter, const QRectF& rect) const {
    const double W = rect.width();
    const double H = rect.height();
    if (W <= 0 || H <= 0) return;
    const double c = std::min(W, H);
    const double r = 0.16 * c;
    // The hinge is 3.5% of the height but at least 1 unit, so it stays visible on small cards.
    const double t = std::max(0.035 * H, 1.0);
    QPainterPath shape;
    shape.addRoundedRect(rect, r, r);
    painter.save();
    painter.setPen(Qt::NoPen);
    // The shadow beneath: the card's shape a little lower, faint.
    painter.setBrush(QColor(0, 0, 0, int(0.25 * 255 * 0.6)));
    painter.drawPath(shape.translated(0, 0.02 * c));
    painter.setBrush(grey(0.155));
    painter.drawPath(shape);
    // The two halves below are plain rectangles; this clip gives them the card's round corners.
    // Intersecting also respects a clip set by the caller.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(QRectF(rect.left(), rect.top(), W, H / 2), grey(0.2));
    painter.fillRect(QRectF(rect.left(), rect.top() + H / 2, W, H - H / 2), grey(0.155));
    FittedNumeral{text, QFont::Bold, FittedNumeral::Design::default_, grey(0.96), Qt::AlignCenter, 0.64, std::nullopt}
        .paint(painter, rect.adjusted(0.1 * W, 0, -0.1 * W, 0));
    // Drawn after the digits, so the hinge cuts across them as on a real flap.
    painter.fillRect(QRectF(rect.left(), rect.center().y() - t / 2, W, t), QColor(0, 0, 0, int(0.7 * 255)));
    painter.setBrush(grey(0.08));
    // One pin at each end, sized from the hinge: a card 100 tall has a hinge of 3.5 and pins 5.6
    // wide and 11.2 tall.
    for (const double x : {rect.left(), rect.right() - 1.6 * t})
        painter.drawRoundedRect(QRectF(x, rect.center().y() - 1.6 * t, 1.6 * t, 3.2 * t), 0.5 * t, 0.5 * t);
    // showsPeriod() is true only when a period is present, which is what allows *period to be read
    // below.
    if (showsPeriod(rect.size())) {
        const QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
        const QRectF area = rect.adjusted(0.6 * r, 0, 0, -0.4 * r);
        painter.setFont(fittedFont(font, *period, area.width(), 0.6));
        painter.setPen(grey(0.75));
        painter.drawText(area, int(Qt::AlignLeft | Qt::AlignBottom) | Qt::TextSingleLine, *period);
    }
    // The rim is stroked without the card's clip, which would shave its outer edge; restore()
    // brings back the caller's clip.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.08 * 255)), 0.5));
    painter.drawPath([&] {
        QPainterPath inner;
        // Inset by half of the 0.5 pen width, so the stroke ends exactly at the card's edge.
        inner.addRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), r, r);
        return inner;
    }());
    painter.restore();
}

QStringList FlipDateLabel::lines() const {
    const QLocale locale;
    const QDate day = reading.zoned().date();
    // The order is fixed: paint() picks weekday, day and month by index.
    return {locale.toString(day, QStringLiteral("ddd")).toUpper(), QString::number(day.day()),
            locale.toString(day, QStringLiteral("MMM"))};
}

int FlipDateLabel::lineCount(double height) const {
    const DateFonts fonts = dateFonts(dim);
    // Each line may shrink to 0.8 of its size before it no longer fits.
    const double weekday = 0.8 * QFontMetricsF(fonts.weekday).height();
    const double day = 0.8 * QFontMetricsF(fonts.day).height();
    const double month = 0.8 * QFontMetricsF(fonts.month).height();
    // With line heights of 20, 30 and 20 the shrunken lines need 16 + 24 + 16 = 56 for all three
    // and 40 for the first two. Below that the answer is still 1, so the day number is shown
    // however low the slot is.
    if (weekday + day + month <= height) return 3;
    if (weekday + day <= height) return 2;
    return 1;
}

void FlipDateLabel::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    struct Line {
        QString text;
        QFont font;
        WidgetForeground level;
    };
    const DateFonts fonts = dateFonts(dim);
    const QStringList texts = lines();
    const int count = lineCount(rect.height());
    std::vector<Line> shown;
    if (count >= 2) shown.push_back({texts[0], fonts.weekday, WidgetForeground::secondary});
    shown.push_back({texts[1], fonts.day, WidgetForeground::primary});
    if (count == 3) shown.push_back({texts[2], fonts.month, WidgetForeground::secondary});
    double total = 0;
    for (Line& line : shown) {
        // Fonts are fitted to the width first, because the total height must come from the sizes
        // really drawn.
        line.font = fittedFont(line.font, line.text, rect.width(), 0.8);
        total += QFontMetricsF(line.font).height();
    }
    // Centres the block; if it is taller than the rectangle it starts above the top, and the clip
    // below cuts both ends.
    double y = rect.top() + (rect.height() - total) / 2;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const Line& line : shown) {
        const double lineHeight = QFontMetricsF(line.font).height();
        painter.setFont(line.font);
        painter.setPen(widgetForeground(palette, line.level));
        painter.drawText(QRectF(rect.left(), y, rect.width(), lineHeight), int(Qt::AlignCenter) | Qt::TextSingleLine,
                         line.text);
        y += lineHeight;
    }
    painter.restore();
}

double FlipClockView::interval(const QSizeF& size, bool isVertical, const ClockStyleSettings& settings) {
    return showsSeconds(ClockSlotShape(size, isVertical), settings) ? 1 : 60;
}

FlipClockView::Layout FlipClockView::layout() const {
    const ClockSlotShape shape(size, isVertical);
    const double m = shape.m();
    // Gaps and padding follow the slot's m(), with a gap of at least 2. For an m() of 100 the gap
    // is 6 and the padding 8 on each side, hence the 0.16 taken from both dimensions.
    const double g = std::max(0.06 * m, 2.0);
    const double p = 0.08 * m;
    const QRectF inner(p, p, shape.w - 0.16 * m, shape.h - 0.16 * m);
    const ClockReading reading(date, settings);
    const bool secondsShown = showsSeconds(shape, settings);
    Layout layout;
    if (!shape.isLong()) {
        layout.shape = Shape::square;
        layout.cards = {{reading.paddedHourText(), std::nullopt}, {twoDigits(reading.minute), std::nullopt}};
        // In a slot of 100 by 100 with an m() of 100, the inner area is 84 high and each card (84
        // - 6) / 2 = 39. The second card starts at 53 and ends at 92, leaving the padding of 8.
        const double cardHeight = (inner.height() - g) / 2;
        layout.cardFrames = {QRectF(inner.left(), inner.top(), inner.width(), cardHeight),
                             QRectF(inner.left(), inner.top() + cardHeight + g, inner.width(), cardHeight)};
        return layout;
    }
    const int n = secondsShown ? 3 : 2;
    // Seconds and date exclude each other, so a face with a date has exactly two cards.
    const bool dateShown = shape.isVeryLong() && !secondsShown;
    layout.cards = {{reading.paddedHourText(), reading.periodText()}, {twoDigits(reading.minute), std::nullopt}};
    if (secondsShown) layout.cards.push_back({twoDigits(reading.second), std::nullopt});
    if (shape.isTall()) {
        layout.shape = Shape::tall;
        const double dh = dateShown ? 0.8 * m : 0;
        const double dg = dateShown ? g : 0;
        // Reserves the date's height and all gaps before dividing, then caps a card at 1.1 times
        // its width so that it does not become a thin strip.
        const double ch = std::min((inner.height() - dh - (n - 1) * g - dg) / n, inner.width() * 1.1);
        // What the cap leaves over goes to the date. For an inner area of 84 by 384 and a gap of
        // 6, two cards are capped at 92.4, and the date gets 384 - 184.8 - 12 = 187.2 in place of
        // the 80 reserved.
        const double dateHeight = dateShown ? std::max(0.0, inner.height() - n * ch - n * g) : 0;
        const double total = n * ch + (n - 1) * g + (dateShown ? g + dateHeight : 0);
        // Has an effect when capped cards stand without a date: the column is then shorter than
        // the inner area and is centred in it.
        double y = inner.top() + (inner.height() - total) / 2;
        for (int i = 0; i < n; ++i) {
            layout.cardFrames.emplace_back(inner.left(), y, inner.width(), ch);
            y += ch + g;
        }
        if (dateShown) layout.dateFrame = QRectF(inner.left(), y, inner.width(), dateHeight);
        return layout;
    }
    layout.shape = Shape::wide;
    const double dw = dateShown ? 0.3 * inner.width() : 0;
    const double dg = dateShown ? g : 0;
    // For an inner width of 384 and a gap of 6, the date takes 115.2 and each of two cards (384 -
    // 115.2 - 12) / 2 = 128.4. Widths have no cap here.
    const double cw = (inner.width() - dw - (n - 1) * g - dg) / n;
    double x = inner.left();
    for (int i = 0; i < n; ++i) {
        layout.cardFrames.emplace_back(x, inner.top(), cw, inner.height());
        x += cw + g;
    }
    // The loop has already added the gap after the last card, so x is where the date begins.
    if (dateShown) layout.dateFrame = QRectF(x, inner.top(), dw, inner.height());
    return layout;
}

void FlipClockView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout shown = layout();
    // Cards and frames are paired by index; each branch of layout() must fill both lists to the
    // same length.
    for (std::size_t i = 0; i < shown.cards.size(); ++i)
        shown.cards[i].paint(painter, shown.cardFrames[i]);
    if (shown.dateFrame)
        FlipDateLabel{ClockReading(date, settings), ClockSlotShape(size, isVertical).m()}.paint(
            painter, *shown.dateFrame, palette);
}

} // namespace quayline
