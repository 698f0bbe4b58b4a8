#pragma once

#include "core/SpringMotion.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace quayline {

// One value of a kit view moving on a spring, ticking only while it moves. The rule of `globalAnimationSpeed`
// (core/ScaledAnimations.h) is applied by the caller through scaledResponse, so that a view decides how often
// an animation passes through it.
class SpringValueAnimation : public QObject {
    Q_OBJECT

public:
    explicit SpringValueAnimation(double value = 0, QObject* parent = nullptr);

    // A spring's response after `passes` passes through the speed rule at the stored speed (read on every call):
    // none when the change is to apply at once. Two passes play a speed s other than 1 at s × s.
    static std::optional<double> scaledResponse(double response, int passes = 1);

    // Moves towards `target` along a spring of `response` seconds (already scaled) and damping fraction, or jumps
    // there when the response is absent. A jump reports the new value before returning.
    void animateTo(double target, std::optional<double> response, double dampingFraction);
    void jumpTo(double target);

    double value() const;
    double target() const { return m_spring.target(); }
    bool isMoving() const;

Q_SIGNALS:
    // On every tick while moving, and once more with the target when the motion ends or jumps.
    void valueChanged(double value);

private:
    static double now();
    void tick();

    SpringMotion m_spring;
    QTimer m_ticks;
};

} // namespace quayline
