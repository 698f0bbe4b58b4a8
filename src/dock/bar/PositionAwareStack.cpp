/*
 * Lays out the visible children of a node in one row or column and shrinks or grows the node to
 * fit them. The static layout() does the arithmetic without touching nodes; layoutChildren() feeds
 * it the children's current sizes and applies the result, and the setters rerun it only on a real
 * change.
 */
#include "dock/bar/PositionAwareStack.h"

#include <algorithm>

namespace quayline {

PositionAwareStack::PositionAwareStack(QString identifier, DockPosition position, double spacing)
    : DockNode(std::move(identifier))
    , m_position(position)
    , m_spacing(spacing) {}

void PositionAwareStack::setPosition(DockPosition position) {
    if (position == m_position) return;
    m_position = position;
    layoutChildren();
}

void PositionAwareStack::setSpacing(double spacing) {
    if (spacing == m_spacing) return;
    m_spacing = spacing;
    layoutChildren();
}

// With spacing 4, sizes 48x48 and 32x32 on a bottom dock give origins (0, 0) and (52, 8) and an
// extent of 84x48. No sizes give no frames and a zero extent.
std::vector<QRectF> PositionAwareStack::layout(DockPosition position, double spacing, const std::vector<QSizeF>& sizes,
                                               QSizeF* extent) {
    const bool vertical = position == DockPosition::left || position == DockPosition::right;
    double along = 0, across = 0;
    for (const QSizeF& size : sizes)
        across = std::max(across, vertical ? size.width() : size.height());
    std::vector<QRectF> frames;
    frames.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) along += spacing;
        const QSizeF& size = sizes[i];
        if (vertical) {
            frames.emplace_back(QPointF((across - size.width()) / 2, along), size);
            along += size.height();
        } else {
            frames.emplace_back(QPointF(along, (across - size.height()) / 2), size);
            along += size.width();
        }
    }
    if (extent) *extent = vertical ? QSizeF(across, along) : QSizeF(along, across);
    return frames;
}

void PositionAwareStack::layoutChildren() {
    std::vector<DockNode*> shown;
    std::vector<QSizeF> sizes;
    for (const std::unique_ptr<DockNode>& child : children()) {
        // Skipped before measuring, so a hidden child leaves no gap and keeps its old frame.
        if (child->isHidden()) continue;
        shown.push_back(child.get());
        sizes.push_back(child->frame().size());
    }
    QSizeF extent;
    const std::vector<QRectF> frames = layout(m_position, m_spacing, sizes, &extent);
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->setFrame(frames[i]);
    setFrame(QRectF(frame().topLeft(), extent));
}

} // namespace quayline
