/*
 * Paints the dock face in proportion to the slot's shorter side, so that one routine serves small
 * and large slots. paint() fills a rounded sky, then arrangement() picks the square, wide or tall
 * case; each gives the curve its part of the content rectangle and sets symbol-and-text rows, or a
 * polar notice, in the rest. The static helpers depend only on their arguments and are shared with
 * the panel, so a change to their colours or wording shows in both places.
 */
#include "widgets/weather/SunCycleView.h"

#include "core/SymbolCatalog.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/weather/SunElevationCurve.h"
#include "widgets/weather/WeatherSky.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quayline {

namespace {

const QColor shadow(0, 0, 0, 89);

// An empty symbol takes no width and no gap in rowWidth() and paintRow(), so the text alone is
// centred.
struct Row {
    QString symbol; // empty: none
    QString text;
};

void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, int flags) {
    painter.setFont(font);
    painter.setPen(shadow);
    painter.drawText(rect.translated(0, 0.5), flags, text);
    painter.setPen(Qt::white);
    painter.drawText(rect, flags, text);
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& frame) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The frame's size is rounded to whole pixels for rendering, while the image is placed at the
    // unrounded corner.
    const QImage image = SymbolCatalog::render(name, frame.size().toSize(), Qt::white, ratio);
    if (!image.isNull()) painter.drawImage(frame.topLeft(), image);
}

// A row's natural width: its symbol (a text line high) and its text, 0.03 m apart.
double rowWidth(const Row& row, const QFont& font, double m) {
    const QFontMetricsF metrics(font);
    return (row.symbol.isEmpty() ? 0 : metrics.height() + 0.03 * m) + metrics.horizontalAdvance(row.text);
}

// A row laid out horizontally, centred in `frame`, its text shrunk to fit down to 0.6 of its size.
void paintRow(QPainter& painter, const Row& row, const QRectF& frame, QFont font, double m) {
    // Measured before the font is fitted, so the symbol keeps the full line height even when the
    // text beside it shrinks.
    const double symbolSide = row.symbol.isEmpty() ? 0 : QFontMetricsF(font).height();
    const double gap = row.symbol.isEmpty() ? 0 : 0.03 * m;
    // The floor of 1 keeps the width offered to the text positive when the symbol and gap fill a
    // narrow frame.
    font = fittedFont(font, row.text, std::max(frame.width() - symbolSide - gap, 1.0), 0.6);
    // Measured again with the fitted font and held to the frame's width, so that `x` never falls
    // left of the frame.
    const double width = std::min(rowWidth(row, font, m), frame.width());
    double x = frame.center().x() - width / 2;
    if (!row.symbol.isEmpty()) {
        drawSymbol(painter, row.symbol, QRectF(x, frame.center().y() - symbolSide / 2, symbolSide, symbolSide));
        x += symbolSide + gap;
    }
    drawText(painter, QRectF(x, frame.top(), frame.right() - x, frame.height()), row.text, font,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// A row with its symbol stacked over its text.
void paintStackedRow(QPainter& painter, const Row& row, const QRectF& frame, QFont font) {
    // Both the symbol's side and the text's line height come from the unfitted font. With a line
    // of 12 the stack is 12 + 1 + 12 = 25 high and does not move when the text shrinks. The symbol
    // is drawn unconditionally, so the row must have one.
    const QFontMetricsF metrics(font);
    const double side = metrics.height();
    const double height = side + 1 + metrics.height();
    const double top = frame.center().y() - height / 2;
    drawSymbol(painter, row.symbol, QRectF(frame.center().x() - side / 2, top, side, side));
    font = fittedFont(font, row.text, frame.width(), 0.6);
    drawText(painter, QRectF(frame.left(), top + side + 1, frame.width(), metrics.height()), row.text, font,
             Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

SunCycleView::Arrangement SunCycleView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    // The long side is the one along the dock, not simply the larger. In a horizontal dock 140 by
    // 100 is square, as 150 is not below 140, while 200 by 100 goes on to be wide. A horizontal
    // slot of 60 by 200 also counts as square, because its width is what is compared.
    if (!(1.5 * m < (layout.isVertical ? h : w))) return Arrangement::square;
    return h > 1.2 * w ? Arrangement::tall : Arrangement::wide;
}

// The bands join without gaps, each lower bound belonging to its own band: 6 is day, -4 still
// golden, -18 still twilight. The golden band has the same limits as SolarDay's golden hours. A
// NaN fails each comparison and gets the night sky.
std::array<QColor, 2> SunCycleView::skyColors(double e) {
    if (e >= 6) return gradientColors(WeatherSky::clearDay);
    if (e >= -4 && e < 6) return {QColor::fromRgbF(0.36f, 0.34f, 0.66f), QColor::fromRgbF(0.95f, 0.58f, 0.40f)};
    if (e >= -18 && e < -4) return {QColor::fromRgbF(0.10f, 0.12f, 0.34f), QColor::fromRgbF(0.30f, 0.27f, 0.54f)};
    return gradientColors(WeatherSky::clearNight);
}

// Looks at this day only: after sunset it returns nothing instead of tomorrow's sunrise, so
// callers need a fallback.
std::optional<QDateTime> SunCycleView::nextEvent(const SunCycleSnapshot& snapshot) {
    if (snapshot.day.sunrise && *snapshot.day.sunrise > snapshot.now) return snapshot.day.sunrise;
    if (snapshot.day.sunset && *snapshot.day.sunset > snapshot.now) return snapshot.day.sunset;
    return std::nullopt;
}

double SunCycleView::daylight(const SolarDay& day) {
    // Also 0 when the Sun stays up all day, since there is no pair of events to subtract. A caller
    // that shows a polar day's length must take it from the day's bounds, as the panel does.
    if (!day.sunrise || !day.sunset) return 0;
    return double(day.sunrise->msecsTo(*day.sunset)) / 1000;
}

QString SunCycleView::durationText(double seconds) {
    // NaN, infinities and negatives become 0, and the cap at 1e9 seconds keeps the conversion to
    // an integer in range. Seconds are dropped, not rounded: 7559 gives 125 minutes and "2h 5m",
    // and 59 gives "0m".
    const qint64 minutes = std::isfinite(seconds) && seconds > 0 ? qint64(std::min(seconds, 1e9) / 60) : 0;
    const qint64 hours = minutes / 60;
    //: Abbreviated duration in minutes
    const QString m = QCoreApplication::translate("SunCycleView", "%1m").arg(minutes % 60);
    if (hours == 0) return m;
    //: Abbreviated duration in hours
    return QCoreApplication::translate("SunCycleView", "%1h").arg(hours) + u' ' + m;
}

QString SunCycleView::polarText(SolarDay::Polar polar) {
    // Has no default, so that a compiler can warn here when a value is added to the enumeration.
    switch (polar) {
    case SolarDay::Polar::day:
        //: Sun cycle: sun never sets today
        return QCoreApplication::translate("SunCycleView", "Polar day");
    case SolarDay::Polar::night:
        //: Sun cycle: sun never rises today
        return QCoreApplication::translate("SunCycleView", "Polar night");
    case SolarDay::Polar::none:
        break;
    }
    return {};
}

void SunCycleView::paint(QPainter& painter) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    // Leaves before save(), so the painter's state stack stays balanced. From here on the cases
    // must end with break and not return, or restore() would be skipped.
    if (m <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const std::array<QColor, 2> sky = skyColors(snapshot.elevation);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, sky[0]);
    gradient.setColorAt(1, sky[1]);
    QPainterPath clip;
    const double radius = 0.18 * m + 1;
    clip.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    painter.fillPath(clip, gradient);

    // An inset of a tenth of the shorter side all round: a slot of 200 by 80 gives 184 by 64 at
    // (8, 8).
    const QRectF content(0.1 * m, 0.1 * m, w - 0.2 * m, h - 0.2 * m);
    const double spacing = 0.04 * m;
    // The floors keep the curve visible in small slots: 1.2 takes over below m of about 54.5, and
    // 6 below 50.
    SunElevationCurve curve{snapshot, std::max(0.022 * m, 1.2), std::max(0.12 * m, 6.0)};
    // The length the text is scaled from steps down at the threshold: about 71 for m = 99 but 50
    // for m = 100. Small slots thus get relatively larger text.
    QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m < 100 ? 0.72 * m : 0.5 * m),
                            QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const SolarDay& day = snapshot.day;
    const bool polar = day.polar != SolarDay::Polar::none;
    const bool symbols = m >= 60;
    // A second step beyond the 1.5 of arrangement(). In a horizontal dock 80 high, the wide form
    // starts above a width of 120 and the extra rows above 200.
    const bool longSide = (layout.isVertical ? h : w) > 2.5 * m;
    const auto timeOf = [&](const std::optional<QDateTime>& time) {
        return time ? format.shortTime(*time) : QString();
    };

    switch (arrangement()) {
    case Arrangement::square: {
        std::optional<Row> row;
        // The height needed under the curve. It stays 0 when there is neither a polar symbol nor a
        // row, and the curve then takes the whole content.
        double below = 0;
        const double polarSide = 0.2 * m;
        if (polar) {
            below = polarSide;
        } else if (const std::optional<QDateTime> next = nextEvent(snapshot)) {
            // nextEvent() returns only the time, so comparing it with the sunrise tells which
            // event it is. An absent sunrise never equals it.
            const bool rise = next == day.sunrise;
            row = Row{symbols ? (rise ? QStringLiteral("sunrise.fill") : QStringLiteral("sunset.fill")) : QString(),
                      format.shortTime(*next)};
        } else if (day.sunset) {
            // After sunset the face keeps showing today's sunset, though it has passed.
            row = Row{symbols ? QStringLiteral("sunset.fill") : QString(), format.shortTime(*day.sunset)};
        }
        if (row) below = metrics.height();
        // The spacing is subtracted only if something stands below. With 40 of content, a line of
        // 12 and a spacing of 2, the curve gets 26.
        const double curveHeight = std::max(content.height() - (below > 0 ? below + spacing : 0), 0.0);
        curve.paint(painter, QRectF(content.topLeft(), QSizeF(content.width(), curveHeight)));
        const QRectF rest(content.left(), content.top() + curveHeight + spacing, content.width(), below);
        if (polar)
            drawSymbol(painter,
                       day.polar == SolarDay::Polar::day ? QStringLiteral("sun.max.fill")
                                                         : QStringLiteral("moon.stars.fill"),
                       QRectF(rest.center().x() - polarSide / 2, rest.top(), polarSide, polarSide));
        else if (row)
            paintRow(painter, *row, rest, font, m);
        break;
    }
    case Arrangement::wide: {
        // The polar text may wrap, so it is given two lines where the row of times needs one.
        const double rowHeight = polar ? 2 * metrics.height() : metrics.height();
        const double curveHeight = std::max(content.height() - rowHeight - spacing, 0.0);
        curve.paint(painter, QRectF(content.topLeft(), QSizeF(content.width(), curveHeight)));
        const QRectF rest(content.left(), content.top() + curveHeight + spacing, content.width(), rowHeight);
        if (polar) {
            drawText(painter, rest, polarText(day.polar), fittedFont(font, polarText(day.polar), rest.width(), 0.6),
                     Qt::AlignCenter | Qt::TextWordWrap);
            break;
        }
        std::vector<Row> rows{{symbols ? QStringLiteral("sunrise.fill") : QString(), timeOf(day.sunrise)}};
        // Placed between the other two because position decides alignment in the loop below: first
        // left, last right, anything between centred.
        if (longSide) rows.push_back({symbols ? QStringLiteral("sun.max.fill") : QString(), durationText(daylight(day))});
        rows.push_back({symbols ? QStringLiteral("sunset.fill") : QString(), timeOf(day.sunset)});
        // The rows at the ends and, between flexible spacers, the daylight in the middle.
        const double share = rest.width() / double(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Holding each row to an equal share stops neighbours from overlapping: three rows in
            // 184 get at most 61.3 each, and paintRow() shrinks the text to fit. With two rows the
            // centred branch is not reached.
            const double width = std::min(rowWidth(rows[i], font, m), share);
            const double left = i == 0 ? rest.left()
                                : i + 1 == rows.size() ? rest.right() - width
                                                       : rest.center().x() - width / 2;
            paintRow(painter, rows[i], QRectF(left, rest.top(), width, rest.height()), font, m);
        }
        break;
    }
    case Arrangement::tall: {
        // The width limits the curve in long slots and the height in shorter ones. For 100 by 300
        // the candidates are 64 and 100.8, so it is 64 high and the rows get the remainder.
        const double curveHeight = std::max(std::min(0.8 * (w - 0.2 * m), 0.36 * (h - 0.2 * m)), 0.0);
        curve.paint(painter, QRectF(content.topLeft(), QSizeF(content.width(), curveHeight)));
        const QRectF rest(content.left(), content.top() + curveHeight + spacing, content.width(),
                          std::max(content.height() - curveHeight - spacing, 0.0));
        if (polar) {
            drawText(painter, rest, polarText(day.polar), fittedFont(font, polarText(day.polar), rest.width(), 0.6),
                     Qt::AlignCenter | Qt::TextWordWrap);
            break;
        }
        std::vector<Row> rows{{QStringLiteral("sunrise.fill"), timeOf(day.sunrise)},
                              {QStringLiteral("sunset.fill"), timeOf(day.sunset)}};
        // Two rows become three or four here, as the countdown is added only while an event is
        // still ahead. After sunset the remaining rows share out the freed height.
        if (longSide) {
            rows.push_back({QStringLiteral("sun.max.fill"), durationText(daylight(day))});
            if (const std::optional<QDateTime> next = nextEvent(snapshot))
                rows.push_back({QStringLiteral("hourglass"), durationText(double(snapshot.now.msecsTo(*next)) / 1000)});
        }
        const double share = rest.height() / double(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QRectF frame(rest.left(), rest.top() + double(i) * share, rest.width(), share);
            // In a narrow slot a symbol beside the text would leave it little width, so the symbol
            // goes on top.
            if (m < 100)
                paintStackedRow(painter, rows[i], frame, font);
            else
                paintRow(painter, rows[i], frame, font, m);
        }
        break;
    }
    }
    painter.restore();
}

} // namespace quayline
