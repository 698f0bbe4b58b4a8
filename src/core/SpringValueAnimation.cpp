/*
 * Plays a SpringMotion in real time: a retarget or a jump goes to the spring, a 16 ms timer
 * samples it against one shared clock, and each sample leaves as valueChanged. The timer runs from
 * a retarget that has some way to go until the tick that finds the spring at rest.
 */
#include "core/SpringValueAnimation.h"

#include "core/ScaledAnimations.h"

#include <QElapsedTimer>

namespace quayline {

namespace {
constexpr int tickMs = 16;
}

SpringValueAnimation::SpringValueAnimation(double value, QObject* parent)
    : QObject(parent)
    , m_spring(value) {
    m_ticks.setTimerType(Qt::PreciseTimer);
    m_ticks.setInterval(tickMs);
    connect(&m_ticks, &QTimer::timeout, this, &SpringValueAnimation::tick);
}

std::optional<double> SpringValueAnimation::scaledResponse(double response, int passes) {
    const double speed = ScaledAnimations::currentSpeed();
    std::optional<double> scaled = response;
    for (int i = 0; i < passes; ++i)
        scaled = ScaledAnimations::scaledByGlobalSpeed(scaled, speed);
    return scaled;
}

double SpringValueAnimation::now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

void SpringValueAnimation::animateTo(double target, std::optional<double> response, double dampingFraction) {
    if (!response) {
        jumpTo(target);
        return;
    }
    m_spring.animateTo(target, *response, dampingFraction, now());
    // A response of zero, or a target already reached at rest, leaves nothing to tick for, so the
    // value is reported here at once.
    if (!m_spring.isMoving(now())) {
        m_ticks.stop();
        Q_EMIT valueChanged(m_spring.value(now()));
        return;
    }
    if (!m_ticks.isActive()) m_ticks.start();
}

void SpringValueAnimation::jumpTo(double target) {
    m_ticks.stop();
    m_spring.jumpTo(target);
    Q_EMIT valueChanged(target);
}

double SpringValueAnimation::value() const {
    return m_spring.value(now());
}

bool SpringValueAnimation::isMoving() const {
    return m_spring.isMoving(now());
}

void SpringValueAnimation::tick() {
    const double t = now();
    // Stopped before the signal goes out, so that a slot which starts a new motion gets a timer
    // that keeps running.
    if (!m_spring.isMoving(t)) m_ticks.stop();
    Q_EMIT valueChanged(m_spring.value(t));
}

} // namespace quayline
