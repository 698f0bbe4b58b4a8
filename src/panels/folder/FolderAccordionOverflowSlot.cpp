/*
 * Draws the square tile that ends a folder's fan. paint() lays down the base colour, a sheen and
 * two thin rims, then picks the mark by the overflow count given at construction: an arrow for
 * zero, "+N" above it. It leaves its clip, pen and font set on the painter, which
 * paintChangesPainter() reports to the base class.
 */
#include "panels/folder/FolderAccordionOverflowSlot.h"

#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

FolderAccordionOverflowSlot::FolderAccordionOverflowSlot(double iconSize, int overflowCount,
                                                         platform::ColorScheme scheme)
    : DockNode(QStringLiteral("folder-accordion-overflow"))
    , m_iconSize(iconSize)
    , m_overflowCount(overflowCount)
    , m_scheme(scheme) {
    setFrame(QRectF(0, 0, iconSize, iconSize));
}

QString FolderAccordionOverflowSlot::markText() const {
    return m_overflowCount > 0 ? QStringLiteral("+") + QString::number(m_overflowCount) : QString();
}

void FolderAccordionOverflowSlot::paint(QPainter& painter) const {
    const bool dark = m_scheme == platform::ColorScheme::dark;
    const QRectF tile = bounds();
    // The corner grows with the icon: a size of 64 gives a radius of about 14.3.
    const double radius = m_iconSize * 0.2237;
    QPainterPath shape;
    shape.addRoundedRect(tile, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.fillPath(shape, dark ? QColor(58, 58, 62, 230) : QColor(236, 236, 240, 230));
    QLinearGradient sheen(tile.topLeft(), tile.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, int(255 * 0.22)));
    sheen.setColorAt(1, QColor(255, 255, 255, int(255 * 0.04)));
    painter.fillPath(shape, sheen);
    QLinearGradient rim(tile.topLeft(), tile.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, int(255 * 0.45)));
    rim.setColorAt(1, QColor(255, 255, 255, int(255 * 0.08)));
    painter.setPen(QPen(QBrush(rim), 0.75));
    // A stroke is centred on its path, so the path is moved in by half the pen's width, 0.375 for
    // 0.75. Otherwise the clip would cut off the outer half. The next rim does the same with 0.25
    // for 0.5.
    painter.drawRoundedRect(tile.adjusted(0.375, 0.375, -0.375, -0.375), radius, radius);
    painter.setPen(QPen(QColor(0, 0, 0, int(255 * 0.12)), 0.5));
    painter.drawRoundedRect(tile.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);

    const QColor secondary = dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
    const QRectF markArea = tile.adjusted(2, 2, -2, -2);
    if (m_overflowCount <= 0) {
        const double side = m_iconSize * 0.42;
        const QRectF symbol(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        // "Forward" is to the right in a left-to-right layout.
        const QString name = SymbolCatalog::has(QStringLiteral("arrow.up.forward")) ? QStringLiteral("arrow.up.forward")
                                                                                    : QStringLiteral("arrow.up.right");
        // The arrow is rendered at twice its size and drawn down into the symbol's rectangle. At
        // an icon size of 64 the side is 26.88, rounded to 27, so 54 is asked for.
        const QImage arrow = SymbolCatalog::render(name, symbol.size().toSize() * 2, secondary, ratio);
        if (!arrow.isNull()) painter.drawImage(symbol, arrow);
        return;
    }
    QFont font;
    font.setPointSizeF(13); // the headline size
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::SansSerif);
    const QString text = markText();
    // Shrinks to half size at most to fit.
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    // With 60 to fill, a text 80 wide is scaled by 0.75. One 150 wide would need 0.4 but gets 0.5,
    // and is then wider than the area.
    if (natural > markArea.width()) font = scaledFont(font, std::max(markArea.width() / natural, 0.5));
    painter.setFont(font);
    painter.setPen(secondary);
    painter.drawText(markArea, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace quayline
