#include "dock/bar/DockScrollVisibilityModifier.h"

#include <algorithm>

namespace quayline {

DockScrollVisibilityModifier::DockScrollVisibilityModifier(DockPosition position, double threshold,
                                                           std::function<void(bool)> action)
    : m_position(position)
    , m_threshold(threshold)
    , m_action(std::move(action)) {}

bool DockScrollVisibilityModifier::isVisible(DockPosition position, double threshold, const QRectF& frame,
                                             const std::optional<QRectF>& visibleBounds) {
    if (!visibleBounds) return true;
    const bool horizontal = isHorizontal(position);
    const double rMin = horizontal ? frame.left() : frame.top();
    const double rMax = horizontal ? frame.right() : frame.bottom();
    const double vMin = horizontal ? visibleBounds->left() : visibleBounds->top();
    const double vMax = horizontal ? visibleBounds->right() : visibleBounds->bottom();
    const double length = rMax - rMin;
    if (!(length > 0)) return false;
    const double overlap = std::max(0.0, std::min(vMax, rMax) - std::max(rMin, vMin));
    if (threshold >= 1) return overlap >= length - 0.5;
    return threshold <= overlap / length;
}

void DockScrollVisibilityModifier::geometryChanged(const QRectF& frame, const std::optional<QRectF>& visibleBounds) {
    report(isVisible(m_position, m_threshold, frame, visibleBounds));
}

void DockScrollVisibilityModifier::report(bool visible) {
    if (m_lastVisible == visible) return;
    m_lastVisible = visible;
    if (m_action) m_action(visible);
}

} // namespace quayline
