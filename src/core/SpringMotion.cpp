#include "core/SpringMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

void SpringMotion::animateTo(double target, double response, double dampingFraction, double now) {
    if (!(response > 0)) {
        jumpTo(target);
        return;
    }
    const double current = value(now);
    const double currentVelocity = isMoving(now) ? velocity(now - m_start) : 0;
    m_target = target;
    m_from = current;
    m_velocity = currentVelocity;
    m_start = now;
    m_omega = 2 * std::numbers::pi / response;
    m_damping = std::clamp(dampingFraction, 0.05, 1.0);
    // Past 1.5 responses a critically damped spring is within a thousandth of its way; an underdamped one
    // gets more time to ring out.
    m_restsAt = now + response * (m_damping >= 1 ? 1.5 : 1.5 / m_damping);
    m_completesAt = now + response;
    m_moving = current != target || currentVelocity != 0;
}

void SpringMotion::jumpTo(double target) {
    m_target = target;
    m_from = target;
    m_velocity = 0;
    m_moving = false;
}

double SpringMotion::value(double now) const {
    if (!isMoving(now)) return m_target;
    return m_target + displacement(std::max(0.0, now - m_start));
}

double SpringMotion::displacement(double t) const {
    const double y0 = m_from - m_target;
    if (m_damping >= 1) return (y0 + (m_velocity + m_omega * y0) * t) * std::exp(-m_omega * t);
    const double damped = m_omega * std::sqrt(1 - m_damping * m_damping);
    const double b = (m_velocity + m_damping * m_omega * y0) / damped;
    return std::exp(-m_damping * m_omega * t) * (y0 * std::cos(damped * t) + b * std::sin(damped * t));
}

double SpringMotion::velocity(double t) const {
    // Central difference: exact enough for handing the motion over to the next spring.
    const double h = 1e-4;
    return (displacement(t + h) - displacement(std::max(0.0, t - h))) / (t + h - std::max(0.0, t - h));
}

} // namespace quayline
