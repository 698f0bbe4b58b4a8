#pragma once

#include "dock/DockSlideSpring.h"

namespace quayline {

// The grow-and-fade-in of a freshly built dock bar: from 0.92 of its size and transparent to full, once per
// bar, as a spring (response 0.34, damping 0.82) under the animation speed rule.
class DockAppearTransitionModifier {
public:
    static constexpr double initialScale = 0.92;
    static constexpr double springResponse = 0.34;
    static constexpr double dampingFraction = 0.82;

    bool appeared() const { return m_appeared; }
    // The first time the bar is shown; later calls do nothing.
    void contentShown(double speed, double now);

    double scale(double now) const { return initialScale + (1 - initialScale) * m_progress.value(now); }
    double opacity(double now) const;
    bool isMoving(double now) const { return m_progress.isMoving(now); }

private:
    bool m_appeared = false;
    DockSlideSpring m_progress{0};
};

} // namespace quayline
