/*
 * Runs a spring against a monotonic clock and reports its position through signals about every 16
 * ms while it moves. value() is computed for the moment of the call, not stored from the last
 * tick.
 */
#include "panels/kit/PanelSpringValue.h"

namespace quayline {

PanelSpringValue::PanelSpringValue(double value, QObject* parent)
    : QObject(parent)
    , m_spring(value) {
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &PanelSpringValue::tick);
}

double PanelSpringValue::value() const {
    return m_spring.value(now());
}

bool PanelSpringValue::isMoving() const {
    return m_spring.isMoving(now());
}

void PanelSpringValue::animateTo(double target, std::optional<double> response, double dampingFraction) {
    if (!response || *response <= 0) {
        jumpTo(target);
        return;
    }
    // The same target is ignored only at rest; in motion it still takes the new response and
    // damping.
    if (target == m_spring.target() && !isMoving()) return;
    m_spring.animateTo(target, *response, dampingFraction, now());
    if (!m_timer.isActive()) m_timer.start();
    Q_EMIT valueChanged(value());
}

void PanelSpringValue::jumpTo(double target) {
    // Must be read before the spring jumps, as afterwards it would already be resting at the
    // target.
    const bool changed = target != value() || isMoving();
    m_timer.stop();
    m_spring.jumpTo(target);
    if (!changed) return;
    Q_EMIT valueChanged(target);
    Q_EMIT settled(target);
}

void PanelSpringValue::tick() {
    if (isMoving()) {
        Q_EMIT valueChanged(value());
        return;
    }
    m_timer.stop();
    // Ends on the exact target, before settled.
    Q_EMIT valueChanged(m_spring.target());
    Q_EMIT settled(m_spring.target());
}

} // namespace quayline
