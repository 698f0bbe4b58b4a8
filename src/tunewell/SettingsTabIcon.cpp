/*
 * Paints a symbol centred on a rounded square tile, either with any painter or as a fixed-size
 * widget that delegates to the same function.
 */
#include "tunewell/SettingsTabIcon.h"

#include "core/SymbolCatalog.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tunewell {

void paintSettingsTabIcon(QPainter& painter, const QRectF& bounds, const QString& systemName, const QColor& color,
                          bool isSelected) {
    // The tile is the largest square that fits, centred in the bounds: 30 by 20 gives a 20 by 20
    // tile starting 5 in from the left.
    const double size = std::min(bounds.width(), bounds.height());
    const QRectF tile(bounds.center().x() - size / 2, bounds.center().y() - size / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(tile, 0.22 * size, 0.22 * size);
    QColor fill = isSelected ? QColor(255, 255, 255) : color;
    if (isSelected) fill.setAlphaF(0.94f);
    painter.fillPath(shape, fill);
    // For a tile of 20 the glyph is 11; the minimum of 1 keeps a tiny tile from asking for an
    // empty image.
    const int glyph = std::max(1, int(std::lround(0.55 * size)));
    // Rendering at the device's pixel ratio keeps the symbol sharp on high-density screens.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QImage symbol = quayline::SymbolCatalog::render(systemName, QSize(glyph, glyph),
                                                          isSelected ? color : QColor(255, 255, 255), ratio);
    if (!symbol.isNull())
        painter.drawImage(QRectF(tile.center().x() - glyph / 2.0, tile.center().y() - glyph / 2.0, glyph, glyph),
                          symbol);
    painter.restore();
}

SettingsTabIcon::SettingsTabIcon(const QString& systemName, const QColor& color, double size, bool isSelected,
                                 QWidget* parent)
    : QWidget(parent)
    , m_systemName(systemName)
    , m_color(color)
    , m_size(size)
    , m_isSelected(isSelected) {
    setFixedSize(sizeHint());
}

QSize SettingsTabIcon::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 20.5 takes a widget 21 wide.
    const int edge = int(std::ceil(m_size));
    return {edge, edge};
}

void SettingsTabIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsTabIcon(painter, QRectF(0, 0, m_size, m_size), m_systemName, m_color, m_isSelected);
}

} // namespace tunewell
