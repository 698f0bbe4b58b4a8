#include "tunewell/SettingsScaleEffect.h"

#include <QPainter>

namespace tunewell {

void SettingsScaleEffect::setScale(double scale) {
    if (scale == m_scale) return;
    m_scale = scale;
    update();
}

void SettingsScaleEffect::setOpacity(double opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void SettingsScaleEffect::draw(QPainter* painter) {
    if (m_scale == 1 && m_opacity == 1) return drawSource(painter);
    if (m_scale <= 0 || m_opacity <= 0) return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace tunewell
