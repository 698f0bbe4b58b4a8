#pragma once

#include <cmath>

namespace quayline {

// One slot's eased scale, nudge and tilt: each frame moves the current values a fraction of the way to the
// targets, and a spring close enough to its targets lands on them exactly.
struct MagnificationSpring {
    // Settled when all three are this close to their targets.
    static constexpr double settleScale = 0.002;
    static constexpr double settleNudge = 0.05; // points
    static constexpr double settleTilt = 0.05;  // degrees
    // A settling spring is delivered past these steps, a moving one past the larger ones.
    static constexpr double settlingStepScale = 0.0005;
    static constexpr double settlingStepOther = 0.005;
    static constexpr double movingStepScale = 0.004;
    static constexpr double movingStepOther = 0.08;
    static constexpr double topSpeed = 80;             // 1/s
    static constexpr double speedAfterEaseToRest = 10; // 1/s
    static constexpr double speedOnEntry = 18;         // 1/s

    double currentScale = 1;
    double currentNudge = 0;
    double currentTilt = 0;
    double targetScale = 1;
    double targetNudge = 0;
    double targetTilt = 0;

    bool isSettled() const {
        return std::abs(currentScale - targetScale) <= settleScale &&
               std::abs(currentNudge - targetNudge) <= settleNudge && std::abs(currentTilt - targetTilt) <= settleTilt;
    }
    void snapToTarget() {
        currentScale = targetScale;
        currentNudge = targetNudge;
        currentTilt = targetTilt;
    }
    // alpha = 1 - exp(-speed * dt)
    void step(double alpha) {
        currentScale += (targetScale - currentScale) * alpha;
        currentNudge += (targetNudge - currentNudge) * alpha;
        currentTilt += (targetTilt - currentTilt) * alpha;
    }
    void rest() { *this = MagnificationSpring(); }

    // Whether values this far from the last delivered ones are worth delivering.
    static bool exceeds(double scale, double nudge, double tilt, double lastScale, double lastNudge, double lastTilt,
                        bool settling) {
        const double scaleStep = settling ? settlingStepScale : movingStepScale;
        const double otherStep = settling ? settlingStepOther : movingStepOther;
        return std::abs(scale - lastScale) > scaleStep || std::abs(nudge - lastNudge) > otherStep ||
               std::abs(tilt - lastTilt) > otherStep;
    }
};

} // namespace quayline
