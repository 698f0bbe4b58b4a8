/*
 * Lays out and paints a clock face of concentric progress rings, with a text readout beside or
 * below them in a long slot. RingClockView::layout builds one ClockReading that the rings and the
 * readout share, picks a shape and sets a frame for each part; paint recomputes that layout and
 * passes the frames on. Measuring and drawing are separate passes, so RingClockReadout::height
 * must count the same lines that its paint draws. The order hour, minute, second is shared by the
 * rings, the legend's values and the legend's colours.
 */
#include "widgets/clocks/RingClockView.h"

#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/ClockSlotShape.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QFont timeFont(double dim) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::title3, dim), QFont::Bold);
}
QFont smallFont(double dim) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, dim), QFont::DemiBold);
}

// The dot is 7% of dim but at least 4: dim 100 gives 7, while dim 50 would give 3.5 and is raised
// to 4.
double legendDot(double dim) {
    return std::max(0.07 * dim, 4.0);
}

} // namespace

const QColor& RingStack::hourColour() {
    static const QColor colour = QColor::fromRgbF(1.0f, 0.22f, 0.37f);
    return colour;
}
const QColor& RingStack::minuteColour() {
    static const QColor colour = QColor::fromRgbF(0.62f, 0.95f, 0.2f);
    return colour;
}
const QColor& RingStack::secondColour() {
    static const QColor colour = QColor::fromRgbF(0.2f, 0.84f, 1.0f);
    return colour;
}

std::vector<RingStack::Ring> RingStack::rings() const {
    // Seconds move the minute ring even when their own ring is hidden. At 10:30:30 the minute
    // fraction is 30.5 / 60 = 0.508, and the hour fraction is 10.508 / 12 = 0.876, or 10.508 / 24
    // = 0.438 on the 24-hour dial.
    const double minuteFraction = (reading.minute + reading.second / 60.0) / 60.0;
    const double hourFraction =
        reading.use24Hour ? (reading.hour + minuteFraction) / 24.0 : ((reading.hour % 12) + minuteFraction) / 12.0;
    // The index sets the place: paint insets each ring by its index times the pitch, so the hour
    // ring has to come first to be outermost.
    std::vector<Ring> result{{hourFraction, hourColour()}, {minuteFraction, minuteColour()}};
    if (showsSeconds) result.push_back({reading.second / 60.0, secondColour()});
    return result;
}

double RingStack::innerDiameter() const {
    // Each ring takes one pitch on both sides. Size 100 without seconds has line width 12 and
    // pitch 14.64, leaving 100 - 4 * 14.64 = 41.44, enough for the centre time; with seconds the
    // pitch is 12.81 and 100 - 6 * 12.81 = 23.14 is too little.
    return size - 2 * pitch() * double(rings().size());
}

void RingStack::paint(QPainter& painter, const QRectF& square, const QPalette& palette) const {
    const std::vector<Ring> list = rings();
    const double lw = lineWidth();
    const double p = pitch();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double inset = double(i) * p;
        const QRectF ring = square.adjusted(inset, inset, -inset, -inset);
        // Rings only get smaller from here, so the first one too narrow for its stroke ends the
        // loop. At size zero both sides are 0 and no ring is drawn.
        if (ring.width() <= lw) break;
        QColor track = list[i].colour;
        track.setAlphaF(0.22f);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(track, lw, Qt::SolidLine, Qt::FlatCap));
        // A pen strokes half its width to each side of the path, so the ellipse is drawn in by
        // half a line to keep the track inside the ring's frame.
        painter.drawEllipse(ring.adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2));
        WidgetGaugeRing{list[i].fraction, lw, list[i].colour, 0}.paint(painter, ring, palette);
    }
    if (drawsCenterTime()) {
        const double inner = innerDiameter();
        const QString text = reading.hourMinuteText();
        const QFont font =
            fittedFont(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, 0.9 * inner), QFont::Bold), text,
                       0.86 * inner, 0.5);
        painter.setFont(font);
        painter.setPen(widgetForeground(palette, WidgetForeground::primary));
        // The box is 0.43 of the free diameter to each side of the centre, which is the same 0.86
        // width the font was fitted to.
        const QRectF middle(square.center().x() - 0.43 * inner, square.center().y() - inner / 2, 0.86 * inner, inner);
        painter.drawText(middle, int(Qt::AlignCenter) | Qt::TextSingleLine, text);
    }
    painter.restore();
}

QString RingClockReadout::dateText(double width) const {
    const QLocale locale;
    const QDate day = reading.zoned().date();
    const QFontMetricsF metrics(smallFont(dim));
    const QStringList forms{locale.toString(day, QStringLiteral("ddd MMM d")),
                            locale.toString(day, QStringLiteral("ddd d")), QString::number(day.day())};
    // The forms run from longest to shortest, such as "Sun Jan 5", "Sun 5" and "5". If even the
    // bare day number is too wide it is still returned, and paint then fits its font to the width.
    for (const QString& form : forms)
        if (metrics.horizontalAdvance(form) <= width) return form;
    return forms.last();
}

QStringList RingClockReadout::legendValues() const {
    // In 12-hour mode both 0 and 12 read as 12, and 13 reads as 1. The hour has no leading zero,
    // while minutes and seconds are padded to two digits.
    QStringList values{
        QString::number(reading.use24Hour ? reading.hour : (reading.hour % 12 == 0 ? 12 : reading.hour % 12)),
        twoDigits(reading.minute)};
    if (showsSeconds) values << twoDigits(reading.second);
    return values;
}

// Adds up the lines at their unfitted font heights, while paint advances by the height of each
// fitted font. A line added to or dropped from paint has to be mirrored here, or the layout
// centres the readout wrongly.
double RingClockReadout::height() const {
    const double spacing = 0.03 * dim;
    const double timeLine = QFontMetricsF(timeFont(dim)).height();
    const double small = QFontMetricsF(smallFont(dim)).height();
    int lines = 1;
    double total = timeLine;
    // A left-aligned readout with a date puts the period on the time's own line, so it adds no
    // height. The paint method branches on the same test.
    const bool periodBeside = showsDate && alignment & Qt::AlignLeft;
    if (reading.periodText() && !periodBeside) {
        total += small;
        ++lines;
    }
    if (showsDate) {
        total += small;
        ++lines;
    }
    if (drawsLegend()) {
        total += std::max(small, legendDot(dim));
        ++lines;
    }
    // Gaps lie only between lines: time, date and legend at dim 100 make three lines and two gaps
    // of 3, so 6 is added.
    return total + spacing * (lines - 1);
}

void RingClockReadout::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const double minimumScale = alignment & Qt::AlignLeft ? 0.5 : 0.75;
    const double spacing = 0.03 * dim;
    const Qt::Alignment horizontal = alignment & Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter;
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const std::optional<QString> period = reading.periodText();
    const QString time = reading.hourMinuteText();
    double y = rect.top();
    painter.save();
    // Draws one line at the current y and then moves y down, so the order of the calls is the
    // order on screen. The font is taken by value because it is replaced by the fitted one.
    const auto line = [&](const QString& text, QFont font, const QColor& colour) {
        font = fittedFont(font, text, rect.width(), minimumScale);
        const double h = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(rect.left(), y, rect.width(), h),
                         int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        y += h + spacing;
    };
    if (showsDate && alignment & Qt::AlignLeft && period) {
        // One line: the time and, after a space, the period in its smaller style.
        const QFont big = fittedFont(timeFont(dim), time + u' ' + *period, rect.width(), minimumScale);
        const QFont little = smallFont(dim);
        const QFontMetricsF bigMetrics(big);
        const double h = bigMetrics.height();
        painter.setFont(big);
        painter.setPen(primary);
        // Drawing at a point places the baseline, hence the added ascent. The period below uses
        // the same y, so the two sizes stand on one baseline.
        painter.drawText(QPointF(rect.left(), y + bigMetrics.ascent()), time);
        painter.setFont(little);
        painter.setPen(secondary);
        painter.drawText(QPointF(rect.left() + bigMetrics.horizontalAdvance(time + u' '), y + bigMetrics.ascent()),
                         *period);
        y += h + spacing;
    } else {
        line(time, timeFont(dim), primary);
        if (period) line(*period, smallFont(dim), secondary);
    }
    if (showsDate) line(dateText(rect.width()), smallFont(dim), secondary);
    if (drawsLegend()) {
        const QFont font = smallFont(dim);
        const QFontMetricsF metrics(font);
        const double dot = legendDot(dim);
        const QStringList values = legendValues();
        // Indexed in step with legendValues; without seconds there are two values and the third
        // colour is not used.
        const std::vector<QColor> colours{RingStack::hourColour(), RingStack::minuteColour(),
                                          RingStack::secondColour()};
        // The full row width is summed before anything is drawn, because a centred legend needs it
        // to find its starting x. There are at least two values, so the count of gaps is never
        // negative.
        double width = 0;
        for (const QString& value : values)
            width += dot + 3 + metrics.horizontalAdvance(value);
        width += 0.08 * dim * double(values.size() - 1);
        double x = horizontal == Qt::AlignLeft ? rect.left() : rect.center().x() - width / 2;
        const double h = std::max(metrics.height(), dot);
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < values.size(); ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours[std::size_t(i)]);
            // Dot and text are each centred within h, the larger of their heights, so they line up
            // whichever is taller.
            painter.drawEllipse(QRectF(x, y + (h - dot) / 2, dot, dot));
            x += dot + 3;
            painter.setPen(secondary);
            painter.drawText(QPointF(x, y + (h - metrics.height()) / 2 + metrics.ascent()), values[i]);
            x += metrics.horizontalAdvance(values[i]) + 0.08 * dim;
        }
    }
    painter.restore();
}

RingClockView::Layout RingClockView::layout() const {
    const ClockSlotShape shape(size, isVertical);
    const double m = shape.m();
    const ClockReading reading(date, settings);
    Layout layout;
    // Starts as the compact face, with the rings across the full m and the time allowed in the
    // middle. The long shapes below switch the centre time off, since their readout shows it.
    layout.rings = RingStack{reading, settings.showSeconds, m, true};
    if (!shape.isLong()) {
        layout.ringFrame = QRectF((shape.w - m) / 2, (shape.h - m) / 2, m, m);
        return layout;
    }
    const bool longer = shape.isVeryLong();
    // A very long slot shows the date whatever the setting says, and it alone asks for the legend.
    RingClockReadout readout{reading, m, longer || settings.showDate, longer, settings.showSeconds, Qt::AlignHCenter};
    if (shape.isTall()) {
        layout.shape = Shape::tall;
        layout.rings.size = 0.94 * m;
        layout.rings.showsCenterTime = false;
        const double spacing = 0.12 * m;
        const double readoutHeight = readout.height();
        // Rings, gap and readout are centred as one block. With h 200, m 80 and a readout of 40,
        // the rings take 75.2 and the gap 9.6, so the top is (200 - 124.8) / 2 = 37.6.
        const double top = (shape.h - layout.rings.size - spacing - readoutHeight) / 2;
        layout.ringFrame = QRectF((shape.w - layout.rings.size) / 2, top, layout.rings.size, layout.rings.size);
        layout.readout = readout;
        layout.readoutFrame = QRectF(0, layout.ringFrame.bottom() + spacing, shape.w, readoutHeight);
        return layout;
    }
    layout.shape = Shape::wide;
    layout.rings.showsCenterTime = false;
    // Must be set before height() is called below: left alignment moves the period beside the time
    // when the date is shown, and lets the legend appear at a dim under 70.
    readout.alignment = Qt::AlignLeft;
    const double spacing = 0.16 * m;
    const double trailing = 0.08 * m;
    const double content = std::max(0.0, shape.w - trailing);
    layout.ringFrame = QRectF(0, (shape.h - m) / 2, m, m);
    const double left = m + spacing;
    const double readoutHeight = readout.height();
    layout.readout = readout;
    // With w 300 and m 80, the content ends at 293.6 and the readout starts at 92.8, leaving
    // 200.8. The clamp keeps a short slot from giving a negative width.
    layout.readoutFrame = QRectF(left, (shape.h - readoutHeight) / 2, std::max(0.0, content - left), readoutHeight);
    return layout;
}

void RingClockView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout shown = layout();
    shown.rings.paint(painter, shown.ringFrame, palette);
    if (shown.readout) shown.readout->paint(painter, shown.readoutFrame, palette);
}

} // namespace quayline
