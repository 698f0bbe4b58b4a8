/*
 * Retargets the press spring only when the pressed state flips, so repeated calls don't restart a
 * running animation.
 */
#include "dock/icon/DockPressEffect.h"

namespace quayline {

void DockPressEffect::setPressed(bool pressed, double now) {
    const double target = pressed ? 1.0 : 0.0;
    if (target == m_spring.target()) return;
    m_spring.animateTo(target, springResponse, springDamping, now);
}

} // namespace quayline
