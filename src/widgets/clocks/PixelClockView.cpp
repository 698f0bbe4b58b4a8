/*
 * Turns a time into rows of dot glyphs and paints them as a lit matrix on a dark panel.
 * PixelClockView picks the lines that suit the slot, builds a PixelMatrix from them and passes it
 * with the tint to PixelMatrixCanvas, which fits square cells into the canvas. Painting goes from
 * back to front: panel, dim dots, glow, lit dots. Whether seconds appear is decided in
 * showsSeconds() alone, which callers can also use to choose a refresh interval.
 */
#include "widgets/clocks/PixelClockView.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockSlotShape.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quayline {

// The tighter direction sets the cell side, the matrix is centred, and whole cells that fit into
// the leftover margin become extra columns or rows on both sides. For 20 × 10 dots on a 100 × 40
// canvas the cell is min(5, 4) = 4, the origin is (10, 0), and floor(10 / 4) = 2 columns are added
// left and right.
std::optional<PixelMatrixCanvas::Grid> PixelMatrixCanvas::grid(const QSizeF& canvas) const {
    if (matrix.columns < 1 || matrix.rowCount < 1) return std::nullopt;
    const double cell = std::min(canvas.width() / matrix.columns, canvas.height() / matrix.rowCount);
    // Written as a negation so that a NaN side is rejected along with zero and negative ones.
    if (!(cell > 0)) return std::nullopt;
    Grid grid;
    grid.cell = cell;
    grid.origin = QPointF((canvas.width() - matrix.columns * cell) / 2, (canvas.height() - matrix.rowCount * cell) / 2);
    grid.extraColumns = std::max(0, int(std::floor(grid.origin.x() / cell)));
    grid.extraRows = std::max(0, int(std::floor(grid.origin.y() / cell)));
    return grid;
}

void PixelMatrixCanvas::paint(QPainter& painter, const QRectF& rect) const {
    const std::optional<Grid> placed = grid(rect.size());
    if (!placed) return;
    const double c = placed->cell;
    const double d = 0.78 * c;
    const QPointF origin = rect.topLeft() + placed->origin;
    QPainterPath lit;
    for (int i = 0; i < matrix.rowCount; ++i)
        for (int j = 0; j < matrix.columns; ++j)
            if (matrix.bits[i][j])
                lit.addEllipse(QRectF(origin.x() + j * c + (c - d) / 2, origin.y() + i * c + (c - d) / 2, d, d));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // The unlit dots cover the whole grid, the extension included: one dim dot per cell, laid as a pattern so the
    // many dots cost one fill (a path of them all would leave large buffers with every face's image). A lit dot
    // covers its dim one.
    const QRectF grid(origin.x() - placed->extraColumns * c, origin.y() - placed->extraRows * c,
                      (matrix.columns + 2 * placed->extraColumns) * c, (matrix.rowCount + 2 * placed->extraRows) * c);
    // The stamp is one cell drawn at a fixed size, built on the first paint and reused for all
    // cell sizes. Its dot takes the same 0.78 share of the cell as a lit dot; the two must stay
    // equal for a lit dot to cover the dim one.
    constexpr int stampPixels = 32;
    static const QImage stamp = [] {
        QImage image(stampPixels, stampPixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter dot(&image);
        dot.setRenderHint(QPainter::Antialiasing);
        dot.setPen(Qt::NoPen);
        dot.setBrush(QColor(255, 255, 255, int(0.06 * 255)));
        const double side = 0.78 * stampPixels;
        dot.drawEllipse(QRectF((stampPixels - side) / 2, (stampPixels - side) / 2, side, side));
        return image;
    }();
    QBrush pattern(stamp);
    QTransform placement;
    // The pattern starts at the grid's corner, which lies a whole number of cells from the
    // matrix's origin, so the tiles line up with the lit dots. Scaling by c / 32 makes one tile
    // exactly one cell.
    placement.translate(grid.left(), grid.top());
    placement.scale(c / stampPixels, c / stampPixels);
    pattern.setTransform(placement);
    painter.fillRect(grid, pattern);
    if (!lit.isEmpty()) {
        // The glow: the lit dots drawn small and smoothly enlarged, which blurs them by about half a cell.
        const QRectF bounds = rect;
        const double perCell = 2;
        // Two pixels per cell: a canvas 100 wide with cells of 4 gives 50 pixels. Rounding up and
        // the minimum of 1 keep the image from being empty.
        const QSize small(std::max(1, int(std::ceil(bounds.width() / c * perCell))),
                          std::max(1, int(std::ceil(bounds.height() / c * perCell))));
        QImage glow(small, QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            QPainter glowPainter(&glow);
            glowPainter.setRenderHint(QPainter::Antialiasing);
            // The scale uses the rounded pixel size, so the whole canvas maps onto the whole
            // image. The translation is applied to points before the scale and brings the canvas
            // corner to pixel (0, 0).
            glowPainter.scale(small.width() / bounds.width(), small.height() / bounds.height());
            glowPainter.translate(-bounds.topLeft());
            QColor haze = tint;
            haze.setAlphaF(0.7f);
            glowPainter.fillPath(lit, haze);
        }
        // The inner painter has ended with its block, so the image is complete here. It is
        // stretched 0.45 of a cell past each edge, which spreads the haze slightly outwards;
        // smooth scaling is what turns the coarse pixels into a blur.
        painter.drawImage(bounds.adjusted(-0.45 * c, -0.45 * c, 0.45 * c, 0.45 * c), glow);
        QColor full = tint;
        full.setAlphaF(1);
        // Dot by dot: one long path would leave its large outline buffers with the face's image.
        painter.setBrush(full);
        for (int i = 0; i < matrix.rowCount; ++i)
            for (int j = 0; j < matrix.columns; ++j)
                if (matrix.bits[i][j])
                    painter.drawEllipse(
                        QRectF(origin.x() + j * c + (c - d) / 2, origin.y() + i * c + (c - d) / 2, d, d));
    }
    painter.restore();
}

bool PixelClockView::showsSeconds(const QSizeF& size, bool isVertical, const ClockStyleSettings& settings) {
    const ClockSlotShape shape(size, isVertical);
    return settings.showSeconds && (shape.isTall() ? shape.isLong() : shape.isVeryLong());
}

// A missing option, one that holds no string and an unknown string all end at the accent colour,
// as does "accent" itself, which has no branch of its own.
QColor PixelClockView::ledColor(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("color"));
    const QString choice = value ? value->stringValue().value_or(QString()) : QString();
    if (choice == QLatin1String("green")) return QColor::fromRgbF(0.25f, 0.95f, 0.4f);
    if (choice == QLatin1String("amber")) return QColor::fromRgbF(1.0f, 0.68f, 0.1f);
    if (choice == QLatin1String("white")) return QColor::fromRgbF(0.96f, 0.96f, 0.96f);
    return ClockFamily::accentColor();
}

// A slot that is not long gets the hour over the minutes, without seconds even if they are asked
// for. A tall one gives each part its own line, and any other joins them into one line with
// colons. Minute 5 and second 9 are padded to "05" and "09", so the number of dots does not change
// as time passes.
std::vector<PixelMatrix::Line> PixelClockView::lines(const ClockReading& reading, const QSizeF& size, bool isVertical,
                                                     bool withSeconds) {
    const ClockSlotShape shape(size, isVertical);
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const PixelMatrix::Line hour = PixelGlyph::glyphs(reading.paddedHourText());
    const PixelMatrix::Line minute = PixelGlyph::glyphs(twoDigits(reading.minute));
    if (!shape.isLong()) return {hour, minute};
    std::optional<PixelMatrix::Line> second;
    if (withSeconds) second = PixelGlyph::glyphs(twoDigits(reading.second));
    if (shape.isTall()) {
        std::vector<PixelMatrix::Line> result{hour, minute};
        if (second) result.push_back(*second);
        const bool periodLeftOut = shape.isVeryLong() && second;
        // The period is a line of two letters, and only tall slots have it. The hour is compared
        // on the 24-hour scale: 12 gives P, 0 gives A.
        if (!reading.use24Hour && !periodLeftOut)
            result.push_back(
                {reading.hour >= 12 ? PixelGlyph::letterP() : PixelGlyph::letterA(), PixelGlyph::letterM()});
        return result;
    }
    PixelMatrix::Line line = hour;
    line.push_back(PixelGlyph::colon());
    line.insert(line.end(), minute.begin(), minute.end());
    if (second) {
        line.push_back(PixelGlyph::colon());
        line.insert(line.end(), second->begin(), second->end());
    }
    return {line};
}

PixelMatrix PixelClockView::matrix() const {
    return PixelMatrix(lines(ClockReading(date, settings), size, isVertical, showsSeconds(size, isVertical, settings)));
}

QRectF PixelClockView::canvasRect() const {
    const ClockSlotShape shape(size, isVertical);
    // The conditional covers the whole "or": slots that are not long, and all tall ones, use 0.11,
    // other long slots 0.16. With m of 50 the margin is 5.5 or 8.
    const double pm = (!shape.isLong() || shape.isTall() ? 0.11 : 0.16) * shape.m();
    return QRectF(QPointF(0, 0), size).adjusted(pm, pm, -pm, -pm);
}

void PixelClockView::paint(QPainter& painter) const {
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0.07f, 0.07f, 0.07f));
    PixelMatrixCanvas{matrix(), tint}.paint(painter, canvasRect());
}

} // namespace quayline
