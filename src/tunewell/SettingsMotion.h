#pragma once

#include "core/SpringMotion.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointF>

#include <optional>

namespace tunewell {

// How one change of a kit value moves: a spring (response in seconds, damping fraction) or a curve over a duration.
struct SettingsTiming {
    enum class Kind { Spring, Curve };

    Kind kind = Kind::Spring;
    double seconds = 0; // the spring's response, or the curve's duration
    double dampingFraction = 0.85;
    QEasingCurve curve;

    static SettingsTiming spring(double response, double dampingFraction = 0.85);
    static SettingsTiming easeIn(double duration);
    static SettingsTiming easeOut(double duration);
    static SettingsTiming easeInOut(double duration);
    // A cubic timing curve from (0, 0) to (1, 1) through the two control points.
    static SettingsTiming cubic(double duration, QPointF control1, QPointF control2);
    static SettingsTiming along(double duration, const QEasingCurve& curve);
};

// One animated value of a kit view. Every motion of the kit samples the kit's clock and ticks from one repeating
// frame on the kit's scheduler (SettingsKit), which runs only while some motion moves, so on sim a test steps
// the animation exactly by moving virtual time. The `globalAnimationSpeed` rule is applied on every change; with
// no scheduler installed, or at a speed that skips animations, a change applies at once.
class SettingsMotion : public QObject {
    Q_OBJECT

public:
    explicit SettingsMotion(double value = 0, QObject* parent = nullptr);
    ~SettingsMotion() override;

    // The response after the speed rule at the stored speed: none when the change is to apply at once.
    static std::optional<double> scaledResponse(double response);

    // Moves towards `target` with `timing`, scaled by the speed rule. Retargeting keeps the current value (and a
    // spring's velocity). A change that applies at once reports the new value before returning.
    void animateTo(double target, const SettingsTiming& timing);
    // A spring whose response is already scaled; none jumps.
    void animateTo(double target, std::optional<double> scaledResponse, double dampingFraction);
    void jumpTo(double target);

    double value() const;
    double target() const { return m_target; }
    bool isMoving() const;

Q_SIGNALS:
    // On every frame while moving, and once more with the target when the motion ends or jumps.
    void valueChanged(double value);
    // Once when a motion comes to rest at its target (also after a jump).
    void settled();

private:
    friend class SettingsMotionFrames;
    void start();
    void frame();
    void settle();

    double m_target = 0;
    quayline::SpringMotion m_spring;
    bool m_onCurve = false;
    double m_curveFrom = 0;
    double m_curveStart = 0;
    double m_curveDuration = 0;
    QEasingCurve m_curve;
};

namespace SettingsKit {
// The kit's clock in seconds: the installed clock, else the process's monotonic time.
double now();
// How many frames the kit's motions have asked of the scheduler so far (a settled window asks none).
quint64 motionFrames();
} // namespace SettingsKit

} // namespace tunewell
