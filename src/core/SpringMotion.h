#pragma once

namespace quayline {

// A spring on one value with no mass of its own, sampled on a clock in seconds. Retargeting while it
// moves keeps the current value and velocity, so a show that interrupts a hide turns round smoothly.
class SpringMotion {
public:
    explicit SpringMotion(double value = 0)
        : m_target(value)
        , m_from(value) {}

    // Moves towards `target` with the given response (seconds, already divided by the animation speed) and
    // damping fraction; a response of 0 or less jumps there.
    void animateTo(double target, double response, double dampingFraction, double now);
    void jumpTo(double target);

    double value(double now) const;
    double target() const { return m_target; }
    // Still visibly on its way: false once it has come to rest (and from then on it reads exactly the target).
    bool isMoving(double now) const { return m_moving && now < m_restsAt; }
    // When the motion counts as done for completion handlers: one response after the start.
    double logicalCompletionTime() const { return m_completesAt; }

private:
    double displacement(double t) const;
    double velocity(double t) const;

    double m_target = 0;
    double m_from = 0; // displacement from the target at the start is m_from - m_target
    double m_velocity = 0;
    double m_start = 0;
    double m_omega = 0;
    double m_damping = 1;
    double m_restsAt = 0;
    double m_completesAt = 0;
    bool m_moving = false;
};

} // namespace quayline
