/*
 * Renders single-colour symbols through Qt's shared pixmap cache and paints them centred in a box.
 * paint() converts the box to device pixels before asking image(), so each size, colour and screen
 * density gets its own cached picture.
 */
#include "kit/PanelSymbol.h"

#include "core/SymbolCatalog.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace quayline {

QImage PanelSymbol::image(const QString& name, int pixels, const QColor& colour) {
    if (name.isEmpty() || pixels <= 0) return {};
    // The key has to name everything the picture depends on. The colour goes in as eight hex
    // digits with alpha, so opaque red is ffff0000 and a translucent red gets another entry.
    const QString key =
        QStringLiteral("quayline.symbol|%1|%2|%3").arg(name).arg(pixels).arg(colour.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    const QImage symbol = SymbolCatalog::render(name, QSize(pixels, pixels), colour);
    // A null picture is not cached, so an unknown name goes to the catalogue again on the next
    // call.
    if (!symbol.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(symbol));
    return symbol;
}

bool PanelSymbol::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
    const double side = std::min(box.width(), box.height());
    // Written as a negation so that a NaN side is rejected as well as zero and negative ones.
    if (!(side > 0)) return false;
    const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A side of 14 at density 1.5 asks for 21 pixels, which are then drawn into a square 14 wide.
    const QImage picture = image(name, int(std::ceil(side * density)), colour);
    if (picture.isNull()) return false;
    const QRectF square(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, picture);
    painter.restore();
    return true;
}

} // namespace quayline
