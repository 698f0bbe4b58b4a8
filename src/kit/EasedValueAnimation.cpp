/*
 * Interpolates one number against an elapsed-time clock, with a timer that only prompts the
 * reports. animateTo records where and when a motion starts, and value() works out the position on
 * demand, so a late tick delays a report without bending the motion. The running timer doubles as
 * the moving state: once it stops, value() is the target.
 */
#include "kit/EasedValueAnimation.h"

#include "core/ScaledAnimations.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quayline {

namespace {
constexpr int tickMs = 16;
}

EasedValueAnimation::EasedValueAnimation(double value, TimingCurve curve, QObject* parent)
    : QObject(parent)
    , m_curve(curve)
    , m_from(value)
    , m_target(value) {
    m_ticks.setTimerType(Qt::PreciseTimer);
    m_ticks.setInterval(tickMs);
    connect(&m_ticks, &QTimer::timeout, this, &EasedValueAnimation::tick);
}

std::optional<double> EasedValueAnimation::scaledDuration(double duration) {
    return ScaledAnimations::scaledByGlobalSpeed(duration, ScaledAnimations::currentSpeed());
}

double EasedValueAnimation::now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

double EasedValueAnimation::progress(double at) const {
    return m_duration > 0 ? std::clamp((at - m_start) / m_duration, 0.0, 1.0) : 1.0;
}

void EasedValueAnimation::animateTo(double target, std::optional<double> duration) {
    // The negated comparison sends a NaN duration to the jump as well.
    if (!duration || !(*duration > 0)) {
        jumpTo(target);
        return;
    }
    // Read before the other fields change, since value() depends on them; a retarget midway thus
    // starts from the current position.
    m_from = value();
    m_target = target;
    m_start = now();
    m_duration = *duration;
    if (!m_ticks.isActive()) m_ticks.start();
}

void EasedValueAnimation::jumpTo(double target) {
    m_ticks.stop();
    m_from = target;
    m_target = target;
    m_duration = 0;
    Q_EMIT valueChanged(target);
}

double EasedValueAnimation::value() const {
    if (!m_ticks.isActive()) return m_target;
    return m_from + (m_target - m_from) * m_curve.value(progress(now()));
}

void EasedValueAnimation::tick() {
    // Stopping first makes value() return the target itself, so the last report is exact whatever
    // the curve yields at 1.
    if (progress(now()) >= 1) m_ticks.stop();
    Q_EMIT valueChanged(value());
}

} // namespace quayline
