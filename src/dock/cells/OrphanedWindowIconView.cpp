#include "dock/cells/OrphanedWindowIconView.h"

#include <QPainter>

namespace quayline {

OrphanedWindowIconView::OrphanedWindowIconView(Inputs inputs)
    : DockItemCell(inputs.state.id) {
    setInputs(std::move(inputs));
}

void OrphanedWindowIconView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.state.id);
    setMagnificationSlotID(m_inputs.state.id);
    resize({m_inputs.iconSize, m_inputs.iconSize});
    update();
}

void OrphanedWindowIconView::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = bounds().adjusted(2, 2, -2, -2);
    if (m_inputs.state.previewImage && !m_inputs.state.previewImage->isNull()) {
        // Fitted into the tile, keeping its aspect.
        QSizeF size = m_inputs.state.previewImage->size();
        size.scale(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size),
                          *m_inputs.state.previewImage);
    } else {
        painter.fillRect(area, QColor(255, 255, 255, 40));
    }
    painter.restore();
}

} // namespace quayline
