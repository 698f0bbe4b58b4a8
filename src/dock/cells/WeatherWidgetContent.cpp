/*
 * Paints a rounded slot with a vertical two-colour gradient and a radial glow over it, both faded.
 * A repaint is requested only when setLayout brings a new size or orientation; painting itself
 * depends on the size it is handed.
 */
#include "dock/cells/WeatherWidgetContent.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace quayline {

WeatherWidgetContent::WeatherWidgetContent(QSizeF size, bool isVertical, double cornerRadius, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_cornerRadius(cornerRadius) {}

QColor WeatherWidgetContent::clearDayTop() {
    return QColor::fromRgbF(0.15f, 0.42f, 0.85f);
}

QColor WeatherWidgetContent::clearDayBottom() {
    return QColor::fromRgbF(0.35f, 0.62f, 0.90f);
}

void WeatherWidgetContent::setLayout(QSizeF size, bool isVertical) {
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void WeatherWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // Keeping the painted size means a later setLayout with the same size and orientation requests
    // no repaint.
    m_size = size;
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps a fade the caller has already set: 0.5 on entry becomes 0.2.
    painter.setOpacity(painter.opacity() * emptyOpacity);
    QPainterPath slot;
    slot.addRoundedRect(QRectF(0, 0, w, h), m_cornerRadius, m_cornerRadius);
    // Intersecting keeps the caller's own clip in force, which a plain replacement would drop
    // until the restore.
    painter.setClipPath(slot, Qt::IntersectClip);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, clearDayTop());
    sky.setColorAt(1, clearDayBottom());
    painter.fillRect(QRectF(0, 0, w, h), sky);

    // The sun's glow at the start of its pulse: the disc of 0.46 of the shorter side, high on the trailing side.
    const QPointF centre(0.75 * w, 0.2 * h);
    // In a 100 × 60 slot the radius is 27.6 around (75, 12), so the glow runs past the top and
    // right edges and the slot's clip cuts it there.
    const double radius = 0.5 * std::min(w, h) * 0.92;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55f));
    glow.setColorAt(0.35, QColor::fromRgbF(1, 0.84f, 0, 0.2f));
    glow.setColorAt(0.7, QColor::fromRgbF(1, 0.58f, 0, 0.06f));
    glow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    QPainterPath sun;
    sun.addEllipse(centre, radius, radius);
    painter.fillPath(sun, glow);
    painter.restore();
}

} // namespace quayline
