/*
 * Paints the world clock's dock face as a row or column of city tiles, each with a sky gradient, a
 * symbol, the city, the time and a detail line. WorldClockContentView decides how many tiles there
 * are and where they go, then each WorldClockTile picks a shape from its proportions and paints
 * itself. The text width is worked out apart from the painting, so the fractions in textWidth and
 * in the tile's paint have to be changed together. Almost all measures are fractions of m, the
 * tile's shorter side.
 */
#include "widgets/clocks/WorldClockContentView.h"

#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/FittedNumeral.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

const QColor white75 = QColor(255, 255, 255, int(0.75 * 255));

// Small tiles use a larger share of m so that their text stays readable: m 60 gives 30, while m 50
// gives 36.
double textFactor(double m) {
    return m >= 60 ? 0.5 : 0.72;
}

QFont cityFont(double m) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m * textFactor(m)), QFont::Bold);
}

QFont detailFont(double m) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m * textFactor(m)), QFont::Medium);
}

// Fits the font to the width of rect, with minimumScale as the limit on shrinking, and centres the
// text vertically in it.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, QFont font, const QColor& colour,
              double minimumScale, Qt::Alignment alignment = Qt::AlignLeft) {
    painter.setFont(fittedFont(font, text, rect.width(), minimumScale));
    painter.setPen(colour);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

} // namespace

WorldClockTile::Shape WorldClockTile::shape() const {
    // A side must be at least 1.6 times the other to leave the square layout: 160 by 100 is wide,
    // 150 by 100 is square. An empty size passes this first test and counts as wide.
    if (size.width() >= 1.6 * size.height()) return Shape::wide;
    if (size.height() >= 1.6 * size.width()) return Shape::tall;
    return Shape::square;
}

// The room the city and the details get in the tile's layout.
double WorldClockTile::textWidth() const {
    // Mirrors the geometry in paint. A wide tile of 200 by 100 has 200 - 24 = 176 inside the
    // margins, less a gap of 14 and a time box of 90, which leaves 72. A square of 100 has 76,
    // less the symbol's 20 and a gap of 2, which leaves 54.
    const double m = std::min(size.width(), size.height());
    const double inner = size.width() - 0.24 * m;
    switch (shape()) {
    case Shape::wide:
        return std::max(0.0, inner - 0.14 * m - 0.45 * size.width());
    case Shape::tall:
        return inner;
    case Shape::square:
        return std::max(0.0, inner - 0.2 * m - 2);
    }
    return inner;
}

bool WorldClockTile::showsFullCity() const {
    const double m = std::min(size.width(), size.height());
    if (m < 60) return false;
    double room = textWidth();
    // In a wide tile the symbol and a gap of 3 share the city's row, so the 72 of a 200 by 100
    // tile shrinks to 49 for the name. The square case has already taken the symbol off in
    // textWidth.
    if (shape() == Shape::wide) room -= 0.2 * m + 3;
    return QFontMetricsF(cityFont(m)).horizontalAdvance(entry.cityName()) <= room;
}

bool WorldClockTile::showsFullDetail() const {
    const double m = std::min(size.width(), size.height());
    if (m < 60) return false;
    const QFontMetricsF metrics(detailFont(m));
    // Measures the lines of the whole face, not just this tile's, so that tiles of equal size
    // switch between long and short details together. With an empty list the longest is 0, and the
    // full detail is chosen whenever the room is not negative.
    double longest = 0;
    for (const QString& line : fullDetails)
        longest = std::max(longest, metrics.horizontalAdvance(line));
    double room = textWidth();
    // The detail line of a square tile has the bottom row to itself, so it gets the full content
    // width without the symbol's share taken off.
    if (shape() == Shape::square) room = size.width() - 0.24 * m;
    return longest <= room;
}

void WorldClockTile::paint(QPainter& painter, const QPointF& origin) const {
    const QRectF frame(origin, size);
    const double m = std::min(size.width(), size.height());
    const bool day = entry.isDay();
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, day ? QColor::fromRgbF(0.3f, 0.6f, 0.95f) : QColor::fromRgbF(0.16f, 0.17f, 0.36f));
    sky.setColorAt(1, day ? QColor::fromRgbF(0.16f, 0.42f, 0.82f) : QColor::fromRgbF(0.07f, 0.07f, 0.18f));
    painter.save();
    painter.fillRect(frame, sky);
    // Intersecting keeps any clip the caller has set, and the restore at the end brings that one
    // back for the next tile.
    painter.setClipRect(frame, Qt::IntersectClip);
    // The side margins of 0.12 m add up to the 0.24 m that textWidth subtracts.
    const QRectF content = frame.adjusted(0.12 * m, 0.1 * m, -0.12 * m, -0.1 * m);
    const QString symbol = day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    const QColor symbolColour = day ? QColor::fromRgbF(1.0f, 0.85f, 0.3f) : QColor(255, 255, 255, int(0.9 * 255));
    const double symbolSize = 0.2 * m;
    const QFont city = cityFont(m);
    const QFont detail = detailFont(m);
    const double cityHeight = QFontMetricsF(city).height();
    const double detailHeight = QFontMetricsF(detail).height();
    const QString cityText = this->cityText();
    const QString detailText = this->detailText();
    // A full name has already been measured to fit at scale 1; the abbreviation is used without
    // measuring and may therefore shrink to 0.6.
    const double cityScale = showsFullCity() ? 1 : 0.6;
    const auto drawTime = [&](const QRectF& box) {
        // Below 60 the period is left out, so the digits get the whole box.
        const std::optional<QString> period = m >= 60 ? entry.periodText() : std::nullopt;
        QRectF digits = box;
        if (period) {
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.5 * m), QFont::DemiBold);
            const QFontMetricsF metrics(font);
            const double width = metrics.horizontalAdvance(*period);
            // The digits give up the period's width and a gap. The period then starts one gap
            // after them and ends exactly at the right edge of the box.
            digits.setRight(box.right() - width - 0.03 * m);
            painter.setFont(font);
            painter.setPen(white75);
            painter.drawText(QPointF(digits.right() + 0.03 * m, box.bottom() - metrics.descent()), *period);
        }
        FittedNumeral{entry.timeText(), QFont::DemiBold, FittedNumeral::Design::default_, Qt::white, Qt::AlignCenter, 1,
                      std::nullopt}
            .paint(painter, digits);
    };
    switch (shape()) {
    case Shape::wide: {
        // The time is centred on the content's height, independent of the text stack to its left,
        // which ends 0.14 m before this box.
        const QRectF time(content.right() - 0.45 * size.width(), content.center().y() - 0.16 * m, 0.45 * size.width(),
                          0.32 * m);
        const double rowHeight = std::max(symbolSize, cityHeight);
        const double stackHeight = rowHeight + 0.06 * m + detailHeight;
        const double left = content.left();
        const double width = std::max(0.0, time.left() - 0.14 * m - left);
        double y = content.center().y() - stackHeight / 2;
        PanelSymbol::paint(painter, symbol, QRectF(left, y + (rowHeight - symbolSize) / 2, symbolSize, symbolSize),
                           symbolColour);
        drawLine(painter, QRectF(left + symbolSize + 3, y, std::max(0.0, width - symbolSize - 3), rowHeight), cityText,
                 city, Qt::white, cityScale);
        y += rowHeight + 0.06 * m;
        drawLine(painter, QRectF(left, y, width, detailHeight), detailText, detail, white75, 0.7);
        drawTime(time);
        break;
    }
    case Shape::tall: {
        const double spacing = 0.1 * m;
        const double timeHeight = 0.26 * m;
        // Four items and three gaps are centred as one block; y then steps through them in the
        // same order as this sum.
        const double total = symbolSize + cityHeight + timeHeight + detailHeight + 3 * spacing;
        double y = content.center().y() - total / 2;
        PanelSymbol::paint(painter, symbol, QRectF(content.center().x() - symbolSize / 2, y, symbolSize, symbolSize),
                           symbolColour);
        y += symbolSize + spacing;
        drawLine(painter, QRectF(content.left(), y, content.width(), cityHeight), cityText, city, Qt::white, cityScale,
                 Qt::AlignHCenter);
        y += cityHeight + spacing;
        drawTime(QRectF(content.left(), y, content.width(), timeHeight));
        y += timeHeight + spacing;
        drawLine(painter, QRectF(content.left(), y, content.width(), detailHeight), detailText, detail, white75, 0.7,
                 Qt::AlignHCenter);
        break;
    }
    case Shape::square: {
        const double rowHeight = std::max(symbolSize, cityHeight);
        PanelSymbol::paint(
            painter, symbol,
            QRectF(content.right() - symbolSize, content.top() + (rowHeight - symbolSize) / 2, symbolSize, symbolSize),
            symbolColour);
        drawLine(painter,
                 QRectF(content.left(), content.top(), std::max(0.0, content.width() - symbolSize - 2), rowHeight),
                 cityText, city, Qt::white, cityScale);
        const QRectF details(content.left(), content.bottom() - detailHeight, content.width(), detailHeight);
        drawLine(painter, details, detailText, detail, white75, 0.7);
        // The time is centred in the band left between the city row and the detail line. In a tile
        // of 100 with rows of 20 and 12, the band runs from 34 to 74, so a time 28 high starts at
        // 40.
        const double freeTop = content.top() + rowHeight + 0.04 * m;
        const double freeBottom = details.top() - 0.04 * m;
        const double timeHeight = 0.28 * m;
        drawTime(QRectF(content.left(), (freeTop + freeBottom) / 2 - timeHeight / 2, content.width(), timeHeight));
        break;
    }
    }
    painter.restore();
}

std::vector<WorldClockTile> WorldClockContentView::tiles() const {
    // The span is raised to 0 before the cast, as a negative value would turn into a huge unsigned
    // one. A span of 3 with two cities gives 2, and a span of 0 still gives one tile if there is a
    // city; without cities n is 0.
    const std::size_t k = std::min<std::size_t>(std::size_t(std::max(span, 0)), entries.size());
    const std::size_t n = std::min(std::max<std::size_t>(k, 1), entries.size());
    const std::vector<QRectF> frames = tileFrames();
    // Collected in a loop of its own because each tile needs the complete list to choose its
    // detail form.
    QStringList details;
    for (std::size_t i = 0; i < n; ++i)
        details << entries[i].fullDetail();
    std::vector<WorldClockTile> result;
    for (std::size_t i = 0; i < n; ++i)
        result.push_back({entries[i], details, frames[i].size()});
    return result;
}

std::vector<QRectF> WorldClockContentView::tileFrames() const {
    const std::size_t k = std::min<std::size_t>(std::size_t(std::max(span, 0)), entries.size());
    // Yields at least one frame even with no entries, so there can be more frames than tiles but
    // not fewer; tiles() relies on that when it indexes them.
    const std::size_t n = std::max<std::size_t>(k, 1);
    const double spacing = k >= 2 ? 1 : 0;
    std::vector<QRectF> frames;
    for (std::size_t i = 0; i < n; ++i) {
        if (isVertical) {
            const double h = (size.height() - double(n - 1) * spacing) / double(n);
            // The gaps come off before dividing: three tiles in a height of 200 get (200 - 2) / 3
            // = 66 each and start at 0, 67 and 134.
            frames.emplace_back(0, double(i) * (h + spacing), size.width(), h);
        } else {
            const double w = (size.width() - double(n - 1) * spacing) / double(n);
            frames.emplace_back(double(i) * (w + spacing), 0, w, size.height());
        }
    }
    return frames;
}

void WorldClockContentView::paint(QPainter& painter) const {
    // This backdrop shows through the gaps between the opaque tiles and is all that is painted
    // when there are no cities.
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0, 0, 0, int(0.35 * 255)));
    const std::vector<QRectF> frames = tileFrames();
    const std::vector<WorldClockTile> shown = tiles();
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i].paint(painter, frames[i].topLeft());
}

} // namespace quayline
