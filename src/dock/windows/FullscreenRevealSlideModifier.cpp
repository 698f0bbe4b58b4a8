/*
 * Turns a hidden flag into a layer offset by scaling the full slide-out distance with a spring
 * between 0 and 1.
 */
#include "dock/windows/FullscreenRevealSlideModifier.h"

#include "dock/windows/AutoHideSlideModifier.h"

namespace quayline {

void FullscreenRevealSlideModifier::setSlideHidden(bool hidden, std::optional<double> response, double now) {
    m_slideHidden = hidden;
    if (response)
        m_spring.animateTo(hidden ? 1 : 0, *response, 1.0, now);
    else
        m_spring.jumpTo(hidden ? 1 : 0);
}

QPointF FullscreenRevealSlideModifier::offset(const QRectF& frame, double now) const {
    const double fraction = m_spring.value(now);
    if (fraction == 0) return {};
    // With a full offset of (0, 80) and the spring at 0.25, the layer moves by (0, 20).
    return AutoHideSlideModifier::slideOffset(m_inputs.dockPosition, frame, m_inputs.edgePadding, m_inputs.iconSize) *
           fraction;
}

} // namespace quayline
