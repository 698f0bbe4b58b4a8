/*
 * Animates single numbers along a spring or an easing curve and reports them through valueChanged
 * and settled. The value is computed from the clock whenever it is asked for, so a late or dropped
 * frame affects only how often it is reported. Moving motions register with one shared frame,
 * whose tick calls them in turn until they reach their target and leave. With no scheduler, or no
 * positive duration, a motion jumps straight to its target.
 */
#include "tunewell/SettingsMotion.h"

#include "core/ScaledAnimations.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "tunewell/SettingsKit.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tunewell {

namespace {
// Sixty frames a second.
constexpr std::chrono::nanoseconds framePeriod(16'666'667);

// QEasingCurve starts at (0, 0) by itself; the segment must end at (1, 1) for the curve to be
// complete.
QEasingCurve bezier(QPointF control1, QPointF control2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(control1, control2, QPointF(1, 1));
    return curve;
}
} // namespace

// The one frame every moving motion of the kit shares: scheduled on the installed scheduler while some motion
// moves, cancelled as soon as none does.
class SettingsMotionFrames {
public:
    static SettingsMotionFrames& shared() {
        static SettingsMotionFrames frames;
        return frames;
    }

    void add(SettingsMotion* motion) {
        if (std::find(m_moving.begin(), m_moving.end(), motion) == m_moving.end()) m_moving.push_back(motion);
        platform::Scheduler* scheduler = SettingsKit::services().scheduler;
        // A frame already running on the current scheduler serves the new motion too.
        if (m_token != 0 && m_scheduler == scheduler) return;
        // Has to come before m_scheduler is overwritten, since a token can be cancelled only on
        // the scheduler that issued it.
        stop();
        if (!scheduler) return;
        m_scheduler = scheduler;
        m_token = scheduler->scheduleRepeating(framePeriod, [this] { tick(); });
    }

    void remove(SettingsMotion* motion) {
        m_moving.erase(std::remove(m_moving.begin(), m_moving.end(), motion), m_moving.end());
        if (m_moving.empty()) stop();
    }

    // The scheduler changed: forget the frame on the old one and bring every motion that was moving to rest at
    // its target, so that views waiting for `settled` go on. Motions their handlers start meanwhile keep moving.
    void reset() {
        // Cancels on the previous scheduler, which must therefore still exist when the services
        // are replaced.
        stop();
        // Handlers may delete motions, so the copy holds guarded pointers. The list is emptied
        // before any handler runs: a motion found in it afterwards was started again by a handler,
        // and is left moving.
        std::vector<QPointer<SettingsMotion>> settling(m_moving.begin(), m_moving.end());
        m_moving.clear();
        for (const QPointer<SettingsMotion>& motion : settling)
            if (motion && std::find(m_moving.begin(), m_moving.end(), motion.data()) == m_moving.end())
                motion->settle();
    }

    quint64 framesRun() const { return m_frames; }

private:
    void stop() {
        if (m_scheduler && m_token != 0) m_scheduler->cancel(m_token);
        m_token = 0;
        m_scheduler = nullptr;
    }

    void tick() {
        ++m_frames;
        // A motion may end, start or delete others from its handlers.
        const std::vector<SettingsMotion*> moving = m_moving;
        // The copy may hold motions that a handler has since deleted. Their destructor took them
        // off m_moving, so the search skips them without following the pointer.
        for (SettingsMotion* motion : moving)
            if (std::find(m_moving.begin(), m_moving.end(), motion) != m_moving.end()) motion->frame();
        if (m_moving.empty()) stop();
    }

    // Not owned. A motion is listed once at most and removes itself on destruction.
    std::vector<SettingsMotion*> m_moving;
    platform::Scheduler* m_scheduler = nullptr;
    platform::Scheduler::Token m_token = 0;
    quint64 m_frames = 0;
};

SettingsTiming SettingsTiming::spring(double response, double dampingFraction) {
    SettingsTiming timing;
    // For a spring, seconds holds the response; for a curve, it holds the duration. animateTo
    // scales both by the global animation speed.
    timing.seconds = response;
    timing.dampingFraction = dampingFraction;
    return timing;
}

SettingsTiming SettingsTiming::easeIn(double duration) {
    return cubic(duration, QPointF(0.42, 0), QPointF(1, 1));
}

SettingsTiming SettingsTiming::easeOut(double duration) {
    return cubic(duration, QPointF(0, 0), QPointF(0.58, 1));
}

SettingsTiming SettingsTiming::easeInOut(double duration) {
    return cubic(duration, QPointF(0.42, 0), QPointF(0.58, 1));
}

SettingsTiming SettingsTiming::cubic(double duration, QPointF control1, QPointF control2) {
    return along(duration, bezier(control1, control2));
}

SettingsTiming SettingsTiming::along(double duration, const QEasingCurve& curve) {
    SettingsTiming timing;
    timing.kind = Kind::Curve;
    timing.seconds = duration;
    timing.curve = curve;
    return timing;
}

SettingsMotion::SettingsMotion(double value, QObject* parent)
    : QObject(parent)
    , m_target(value)
    , m_spring(value) {}

SettingsMotion::~SettingsMotion() {
    SettingsMotionFrames::shared().remove(this);
}

std::optional<double> SettingsMotion::scaledResponse(double response) {
    return quayline::ScaledAnimations::scaledByGlobalSpeed(response, quayline::ScaledAnimations::currentSpeed());
}

void SettingsMotion::animateTo(double target, const SettingsTiming& timing) {
    if (timing.kind == SettingsTiming::Kind::Spring) {
        animateTo(target, scaledResponse(timing.seconds), timing.dampingFraction);
        return;
    }
    const std::optional<double> duration = scaledResponse(timing.seconds);
    // Written as a negated comparison so that NaN also counts as no duration.
    if (!duration || !(*duration > 0) || !SettingsKit::services().scheduler) {
        jumpTo(target);
        return;
    }
    // Read before the fields below change, because value() depends on them; a motion interrupted
    // halfway continues from where it stands.
    const double from = value();
    if (from == target) {
        jumpTo(target);
        return;
    }
    m_spring.jumpTo(target);
    m_target = target;
    m_onCurve = true;
    m_curveFrom = from;
    m_curveStart = SettingsKit::now();
    m_curveDuration = *duration;
    m_curve = timing.curve;
    start();
}

void SettingsMotion::animateTo(double target, std::optional<double> scaledResponse, double dampingFraction) {
    if (!scaledResponse || !(*scaledResponse > 0) || !SettingsKit::services().scheduler) {
        jumpTo(target);
        return;
    }
    const double now = SettingsKit::now();
    if (m_onCurve) {
        // Hand a curve over to the spring where it stands.
        m_spring.jumpTo(value());
        m_onCurve = false;
    }
    // Repeating the target of a spring under way leaves it alone instead of restarting it.
    if (target == m_target && m_spring.isMoving(now)) return;
    m_target = target;
    m_spring.animateTo(target, *scaledResponse, dampingFraction, now);
    // A spring with no way to go still ends through jumpTo, so that settled is emitted.
    if (!m_spring.isMoving(now)) {
        jumpTo(target);
        return;
    }
    start();
}

// Leaves the shared frame and updates the state before emitting, so handlers see a motion at rest
// and can start it again. Both signals are sent even if the value was already the target.
void SettingsMotion::jumpTo(double target) {
    SettingsMotionFrames::shared().remove(this);
    m_onCurve = false;
    m_spring.jumpTo(target);
    m_target = target;
    Q_EMIT valueChanged(target);
    Q_EMIT settled();
}

double SettingsMotion::value() const {
    if (m_onCurve) {
        // Going from 10 to 20 in 0.4 seconds, a quarter of the progress is reached after 0.1, and
        // a linear curve would give 12.5. From full progress on, the exact target is returned
        // whatever the curve yields there; the lower bound covers a clock reading before the
        // start.
        const double progress = (SettingsKit::now() - m_curveStart) / m_curveDuration;
        if (progress >= 1) return m_target;
        return m_curveFrom + (m_target - m_curveFrom) * m_curve.valueForProgress(std::max(0.0, progress));
    }
    return m_spring.value(SettingsKit::now());
}

bool SettingsMotion::isMoving() const {
    const double now = SettingsKit::now();
    if (m_onCurve) return now < m_curveStart + m_curveDuration;
    return m_spring.isMoving(now);
}

void SettingsMotion::start() {
    SettingsMotionFrames::shared().add(this);
    // Reports the starting value at once, without waiting for the first tick.
    Q_EMIT valueChanged(value());
}

void SettingsMotion::frame() {
    if (!isMoving()) {
        // Before settle, whose handlers may start this motion again; removing it afterwards would
        // stop the new run.
        SettingsMotionFrames::shared().remove(this);
        settle();
        return;
    }
    Q_EMIT valueChanged(value());
}

// Leaves the frame list alone: frame and reset take the motion off it before calling this.
void SettingsMotion::settle() {
    m_onCurve = false;
    m_spring.jumpTo(m_target);
    Q_EMIT valueChanged(m_target);
    Q_EMIT settled();
}

namespace SettingsKit {

// Seconds from an arbitrary origin, so only differences between readings of the same clock mean
// anything.
double now() {
    if (const platform::Clock* clock = services().clock) return clock->monotonicSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Counts ticks, not motions: three motions moving in one tick add one. A reset does not clear it.
quint64 motionFrames() {
    return SettingsMotionFrames::shared().framesRun();
}

void resetMotionFrames() {
    SettingsMotionFrames::shared().reset();
}

} // namespace SettingsKit

} // namespace tunewell
