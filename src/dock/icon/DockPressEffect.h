#pragma once

#include "dock/DockSlideSpring.h"

namespace quayline {

// The dock's press feedback: a slight shrink about the centre and a darkening while pressed, on a short
// spring that the animation-speed setting does not scale (a press answers at once at any speed).
class DockPressEffect {
public:
    static constexpr double pressedScale = 0.92;
    static constexpr double pressedBrightness = -0.03;
    static constexpr double springResponse = 0.15;
    static constexpr double springDamping = 0.6;

    // Springs towards the pressed or the resting look; a repeated value changes nothing.
    void setPressed(bool pressed, double now);
    bool isPressed() const { return m_spring.target() > 0.5; }

    // 0 at rest, 1 pressed (overshooting a little on the way back).
    double progress(double now) const { return m_spring.value(now); }
    double scale(double now) const { return 1 + (pressedScale - 1) * progress(now); }
    double brightness(double now) const { return pressedBrightness * progress(now); }
    bool isMoving(double now) const { return m_spring.isMoving(now); }

private:
    DockSlideSpring m_spring{0.0};
};

} // namespace quayline
