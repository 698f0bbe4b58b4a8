/*
 * Works out a centred square and draws the icon, or a placeholder symbol, into it.
 */
#include "widgets/media/AppVolumeIcon.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>

namespace quayline {

// In a 40 × 40 rectangle at the origin, size 20 gives the square from (10, 10) to (30, 30).
QRectF AppVolumeIcon::frame(const QRectF& rect) const {
    return QRectF(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
}

void AppVolumeIcon::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const QRectF box = frame(rect);
    painter.save();
    // Multiplied, so a painter already at 0.5 stays dimmed.
    painter.setOpacity(painter.opacity() * opacity);
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, image);
    } else {
        const QRectF half(box.center().x() - size / 4, box.center().y() - size / 4, size / 2, size / 2);
        PanelSymbol::paint(painter, QStringLiteral("app.dashed"), half,
                           widgetForeground(palette, WidgetForeground::secondary));
    }
    painter.restore();
}

} // namespace quayline
