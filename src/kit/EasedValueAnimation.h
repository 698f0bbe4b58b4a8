#pragma once

#include "core/TimingCurve.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace quayline {

// One value of a kit view moving along a timing curve over a fixed time, ticking only while it moves: the timed
// counterpart of SpringValueAnimation. Callers pass the duration through scaledDuration, the rule of
// `globalAnimationSpeed` (core/ScaledAnimations.h).
class EasedValueAnimation : public QObject {
    Q_OBJECT

public:
    explicit EasedValueAnimation(double value = 0, TimingCurve curve = easeOutCurve, QObject* parent = nullptr);

    // `duration` seconds at the stored speed (read on every call): none when the change is to apply at once.
    static std::optional<double> scaledDuration(double duration);

    // Moves from where it stands now to `target` over `duration` seconds (already scaled), or jumps there when
    // the duration is absent or not positive. A jump reports the new value before returning.
    void animateTo(double target, std::optional<double> duration);
    void jumpTo(double target);

    double value() const;
    double target() const { return m_target; }
    bool isMoving() const { return m_ticks.isActive(); }

Q_SIGNALS:
    // On every tick while moving, and once more with the target when the motion ends or jumps.
    void valueChanged(double value);

private:
    static double now();
    double progress(double at) const;
    void tick();

    TimingCurve m_curve;
    double m_from = 0;
    double m_target = 0;
    double m_start = 0;
    double m_duration = 0;
    QTimer m_ticks;
};

} // namespace quayline
