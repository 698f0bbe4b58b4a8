#include "widgets/clocks/PixelClockView.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockSlotShape.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quayline {

std::optional<PixelMatrixCanvas::Grid> PixelMatrixCanvas::grid(const QSizeF& canvas) const {
    if (matrix.columns < 1 || matrix.rowCount < 1) return std::nullopt;
    const double cell = std::min(canvas.width() / matrix.columns, canvas.height() / matrix.rowCount);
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
    QPainterPath lit;
    QPainterPath unlit;
    const QPointF origin = rect.topLeft() + placed->origin;
    for (int i = -placed->extraRows; i < matrix.rowCount + placed->extraRows; ++i)
        for (int j = -placed->extraColumns; j < matrix.columns + placed->extraColumns; ++j) {
            const QRectF dot(origin.x() + j * c + (c - d) / 2, origin.y() + i * c + (c - d) / 2, d, d);
            const bool on = i >= 0 && i < matrix.rowCount && j >= 0 && j < matrix.columns && matrix.bits[i][j];
            (on ? lit : unlit).addEllipse(dot);
        }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(unlit, QColor(255, 255, 255, int(0.06 * 255)));
    if (!lit.isEmpty()) {
        // The glow: the lit dots drawn small and smoothly enlarged, which blurs them by about half a cell.
        const QRectF bounds = rect;
        const double perCell = 2;
        const QSize small(std::max(1, int(std::ceil(bounds.width() / c * perCell))),
                          std::max(1, int(std::ceil(bounds.height() / c * perCell))));
        QImage glow(small, QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            QPainter glowPainter(&glow);
            glowPainter.setRenderHint(QPainter::Antialiasing);
            glowPainter.scale(small.width() / bounds.width(), small.height() / bounds.height());
            glowPainter.translate(-bounds.topLeft());
            QColor haze = tint;
            haze.setAlphaF(0.7f);
            glowPainter.fillPath(lit, haze);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(bounds.adjusted(-0.45 * c, -0.45 * c, 0.45 * c, 0.45 * c), glow);
        QColor full = tint;
        full.setAlphaF(1);
        painter.fillPath(lit, full);
    }
    painter.restore();
}

bool PixelClockView::showsSeconds(const QSizeF& size, bool isVertical, const ClockStyleSettings& settings) {
    const ClockSlotShape shape(size, isVertical);
    return settings.showSeconds && (shape.isTall() ? shape.isLong() : shape.isVeryLong());
}

QColor PixelClockView::ledColor(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("color"));
    const QString choice = value ? value->stringValue().value_or(QString()) : QString();
    if (choice == QLatin1String("green")) return QColor::fromRgbF(0.25f, 0.95f, 0.4f);
    if (choice == QLatin1String("amber")) return QColor::fromRgbF(1.0f, 0.68f, 0.1f);
    if (choice == QLatin1String("white")) return QColor::fromRgbF(0.96f, 0.96f, 0.96f);
    return ClockFamily::accentColor();
}

std::vector<PixelMatrix::Line> PixelClockView::lines(const ClockReading& reading, const QSizeF& size,
                                                     bool isVertical, bool withSeconds) {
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
        if (!reading.use24Hour && !periodLeftOut)
            result.push_back({reading.hour >= 12 ? PixelGlyph::letterP() : PixelGlyph::letterA(), PixelGlyph::letterM()});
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
    const double pm = (!shape.isLong() || shape.isTall() ? 0.11 : 0.16) * shape.m();
    return QRectF(QPointF(0, 0), size).adjusted(pm, pm, -pm, -pm);
}

void PixelClockView::paint(QPainter& painter) const {
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0.07f, 0.07f, 0.07f));
    PixelMatrixCanvas{matrix(), tint}.paint(painter, canvasRect());
}

} // namespace quayline
