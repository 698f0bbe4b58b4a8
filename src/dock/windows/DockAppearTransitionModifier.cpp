/*
 * Starts the spring towards full size on the first contentShown, or jumps to the end when the
 * speed rule gives no response, and holds opacity within 0 to 1.
 */
#include "dock/windows/DockAppearTransitionModifier.h"

#include "dock/DockAnimationSpeed.h"

#include <algorithm>

namespace quayline {

void DockAppearTransitionModifier::contentShown(double speed, double now) {
    if (m_appeared) return;
    m_appeared = true;
    if (const auto response = DockAnimationSpeed::response(springResponse, speed))
        m_progress.animateTo(1, *response, dampingFraction, now);
    else
        m_progress.jumpTo(1);
}

double DockAppearTransitionModifier::opacity(double now) const {
    // The spring overshoots a little; opacity stops at 1.
    return std::clamp(m_progress.value(now), 0.0, 1.0);
}

} // namespace quayline
