/*
 * Keeps a ready-made icon image for one dock item and paints it, slightly enlarged, over a soft
 * shadow. The image is built when the item or its metrics change, so a repaint while the drag
 * moves only draws.
 */
#include "dock/bar/ProfileEditDragImage.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

ProfileEditDragImage::ProfileEditDragImage(const platform::Platform& platform, DockItem item,
                                           DockItemIconMetrics metrics)
    : DockNode(QStringLiteral("profileEditDragImage"))
    , m_platform(platform) {
    setItem(std::move(item), std::move(metrics));
}

void ProfileEditDragImage::setItem(DockItem item, DockItemIconMetrics metrics) {
    // The check of m_image lets the constructor's first call through even if the arguments equal
    // the default members.
    if (m_image && item == m_item && metrics == m_metrics) return;
    m_item = std::move(item);
    m_metrics = std::move(metrics);
    const DockItemIconPresentation presentation =
        m_item.kind == DockItem::Kind::app
            ? DockItemIconPresentation::forApp(m_platform, std::nullopt, m_item, m_metrics.customIconScales,
                                               m_metrics.iconInsetPadding, m_metrics.dockIconSize)
            : DockItemIconPresentation::forItem(m_platform, m_item, m_metrics.customIconScales,
                                                m_metrics.iconInsetPadding, m_metrics.dockIconSize);
    m_image = DockItemIconPresentation::makeImage(presentation);
    update();
}

void ProfileEditDragImage::paint(QPainter& painter) const {
    if (!m_image || m_image->isNull()) return;
    const QRectF box = bounds();
    // 0.92 of the cell, lifted by 1.05 about its centre.
    const double side = 0.92 * std::min(box.width(), box.height()) * 1.05;
    // The shorter side decides, so the icon stays square: a 100 by 120 box gives 0.92 * 100 * 1.05
    // = 96.6, centred.
    const QRectF iconRect(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shadow: black at 0.28 below the icon.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // Four passes, grown by 0, 2.5, 5 and 7.5 on each side, overlap under the icon and thin
        // out towards the edge. Each has alpha 17, from 255 * 0.28 / 4 = 17.85 cut to an integer.
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.28 / 4)));
        const double grow = 2.5 * i;
        painter.drawRoundedRect(iconRect.translated(0, 6).adjusted(-grow, -grow, grow, grow), side * 0.22 + grow,
                                side * 0.22 + grow);
    }
    painter.drawImage(iconRect, m_image->pixels);
    painter.restore();
}

} // namespace quayline
