/*
 * Turns dock visibility into a fraction from 0 (in place) to 1 (slid away) and scales an edge
 * offset by it. update() retargets the spring only when the slid-away state flips, and offset()
 * samples it at the caller's time, so both need the same clock.
 */
#include "dock/windows/AutoHideSlideModifier.h"

#include "dock/DockAnimationSpeed.h"
#include "kit/DockEdgeOffset.h"

#include <algorithm>

namespace quayline {

QPointF AutoHideSlideModifier::slideOffset(DockPosition position, const QRectF& frame, double edgePadding,
                                           double iconSize) {
    const double across = isHorizontal(position) ? frame.height() : frame.width();
    // A bar 60 deep with padding 6 and icons of 48 moves 60 + 6 + 16 = 82. With an empty frame and
    // no padding, the icon size is the minimum: 48, not 16.
    return dockEdgeOffset(position, std::max(iconSize, across + edgePadding + iconSize / 3));
}

AutoHideSlideModifier::AutoHideSlideModifier(const Inputs& inputs, bool isVisible)
    : m_inputs(inputs)
    , m_slidAway(inputs.shouldAutoHide && !isVisible)
    , m_spring(m_slidAway ? 1 : 0) {}

void AutoHideSlideModifier::update(const Inputs& inputs, bool isVisible, bool withoutAnimation, double speed,
                                   double now) {
    // Kept even when nothing flips, so offset() uses the new position and sizes at once.
    m_inputs = inputs;
    const bool slidAway = inputs.shouldAutoHide && !isVisible;
    if (slidAway == m_slidAway) return;
    m_slidAway = slidAway;
    const double target = slidAway ? 1 : 0;
    if (withoutAnimation) {
        // A transaction without animation stays without.
        m_spring.jumpTo(target);
        return;
    }
    const auto response = DockAnimationSpeed::response(inputs.autoHideAnimationDuration, speed);
    // Jumps until a first real frame has arrived, since the travel depends on it.
    if (!m_hasAppeared || !(inputs.autoHideAnimationDuration > 0) || !response) {
        m_spring.jumpTo(target);
        return;
    }
    m_spring.animateTo(target, *response, 1.0, now);
}

void AutoHideSlideModifier::frameChanged(const QRectF& frame) {
    if (!m_hasAppeared && frame != QRectF()) m_hasAppeared = true;
}

QPointF AutoHideSlideModifier::offset(const QRectF& frame, double now) const {
    const double fraction = m_spring.value(now);
    if (fraction == 0) return {};
    return slideOffset(m_inputs.dockPosition, frame, m_inputs.edgePadding, m_inputs.iconSize) * fraction;
}

} // namespace quayline
