#include "kit/BrushMaskEffect.h"

#include <QPainter>
#include <QPixmap>

namespace quayline {

void BrushMaskEffect::setMask(const QBrush& mask) {
    m_mask = mask;
    update();
}

void BrushMaskEffect::draw(QPainter* painter) {
    QPoint offset;
    QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    {
        QPainter masking(&pixmap);
        masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        masking.translate(-offset);
        masking.fillRect(QRectF(offset, pixmap.deviceIndependentSize()), m_mask);
    }
    painter->drawPixmap(offset, pixmap);
}

} // namespace quayline
