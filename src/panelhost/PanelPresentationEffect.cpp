/*
 * Turns the ready and dismissing flags of a presentation state into looks over time: an opacity, a
 * scale and an offset. Both signals lead to stateChanged, which picks the phase and its start
 * time. From then on tick computes the look for the elapsed time with entranceLook or exitLook,
 * and apply stores it, sets the window's opacity and emits lookChanged. Phases only move forward,
 * sometimes skipping one, so neither the entrance nor the exit starts twice. The platform's
 * scheduler and clock drive all of it, and the destructor still uses the scheduler, so the
 * platform must outlive the effect.
 */
#include "panelhost/PanelPresentationEffect.h"

#include "core/ScaledAnimations.h"
#include "kit/DockEdgeOffset.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEasingCurve>

#include <algorithm>
#include <chrono>

namespace quayline {
namespace {

QEasingCurve bezier(QPointF c1, QPointF c2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

const QEasingCurve& easeIn() {
    static const QEasingCurve curve = bezier({0.42, 0}, {1, 1});
    return curve;
}
const QEasingCurve& easeOut() {
    static const QEasingCurve curve = bezier({0, 0}, {0.58, 1});
    return curve;
}
const QEasingCurve& entranceCurve() {
    static const QEasingCurve curve = bezier({0.2, 0.9}, {0.3, 1.0});
    return curve;
}
const QEasingCurve& exitCurve() {
    static const QEasingCurve curve = bezier({0.4, 0}, {0.8, 0.4});
    return curve;
}

// Progress 0 to 1 through an animation of `duration` (already scaled); none means no animation: done at once.
double progress(std::optional<double> duration, double elapsed, const QEasingCurve& curve) {
    // A zero duration also counts as finished, which keeps the division below from dividing by
    // zero.
    if (!duration || *duration <= 0) return 1;
    return curve.valueForProgress(std::clamp(elapsed / *duration, 0.0, 1.0));
}

// From the dock's side: a bottom dock's panel rises into place.
QPointF slideOffset(DockPosition side, double distance) {
    return dockEdgeOffset(side, distance);
}

bool plays(const PanelPresentationEffect::Inputs& inputs) {
    return inputs.animates && inputs.style != PanelPresentationStyle::instant;
}

std::chrono::nanoseconds seconds(double s) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(0.0, s)));
}

} // namespace

PanelPresentationEffect::PanelPresentationEffect(platform::Platform& platform, Inputs inputs, QWidget* window)
    : m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_window(window)
    , m_state(m_inputs.state) {
    if (m_state) {
        connect(m_state, &PanelPresentationState::presentationReadyChanged, this,
                &PanelPresentationEffect::stateChanged);
        connect(m_state, &PanelPresentationState::dismissingChanged, this, &PanelPresentationEffect::stateChanged);
    }
    // Content that animates starts invisible until its first frame.
    apply(plays(m_inputs) ? Look{0, 1, {}} : Look{});
    // The state may already be ready or dismissing, in which case no signal would come. When it is
    // ready and nothing animates, onPresented therefore runs inside this constructor.
    stateChanged();
}

PanelPresentationEffect::~PanelPresentationEffect() {
    if (m_tick) m_platform.scheduler().cancel(*m_tick);
    if (m_presented) m_platform.scheduler().cancel(*m_presented);
}

PanelPresentationEffect::Look PanelPresentationEffect::entranceLook(const Inputs& inputs, double speed,
                                                                    double elapsed) {
    if (!plays(inputs)) return {};
    const double s = inputs.presentationSpeed;
    Look look;
    // The fade is shorter than the motion: a presentationSpeed of 0.26 gives about 0.14 s of fade
    // and 0.26 s of motion, before the global speed is applied.
    look.opacity = progress(ScaledAnimations::scaledByGlobalSpeed(0.54 * s, speed), elapsed, easeOut());
    const double p = progress(ScaledAnimations::scaledByGlobalSpeed(s, speed), elapsed, entranceCurve());
    if (inputs.style == PanelPresentationStyle::scale) {
        const double from = inputs.morphing ? morphScaleFrom : scaleFrom;
        // Halfway along the curve (p = 0.5) a panel that is not morphing has the scale 0.62 + 0.38
        // * 0.5 = 0.81.
        look.scale = from + (1 - from) * p;
    } else if (inputs.style == PanelPresentationStyle::slide) {
        // The offset shrinks to zero as p grows: at p = 0.25 a 16 point slide still has 12 points
        // to go.
        look.offset = slideOffset(inputs.side, (inputs.morphing ? morphSlideDistance : slideDistance) * (1 - p));
    }
    return look;
}

PanelPresentationEffect::Look PanelPresentationEffect::exitLook(const Inputs& inputs, double speed, double elapsed,
                                                                bool morphing) {
    if (!plays(inputs)) return {0, 1, {}};
    const double s = inputs.presentationSpeed;
    // A morph's exit takes the fixed morphExitDuration for both fade and motion, whatever the
    // presentationSpeed. Otherwise 0.26 gives about 0.12 s of fade and 0.16 s of motion, before
    // the global speed.
    const std::optional<double> fade =
        ScaledAnimations::scaledByGlobalSpeed(morphing ? morphExitDuration : 0.46 * s, speed);
    const std::optional<double> motion =
        ScaledAnimations::scaledByGlobalSpeed(morphing ? morphExitDuration : 0.62 * s, speed);
    Look look;
    look.opacity = 1 - progress(fade, elapsed, easeIn());
    const double p = progress(motion, elapsed, morphing ? easeIn() : exitCurve());
    if (inputs.style == PanelPresentationStyle::scale) {
        const double to = inputs.morphing || morphing ? morphScaleFrom : scaleFrom;
        look.scale = 1 - (1 - to) * p;
    } else if (inputs.style == PanelPresentationStyle::slide) {
        look.offset = slideOffset(inputs.side, (morphing ? morphSlideDistance : slideDistance) * p);
    }
    return look;
}

double PanelPresentationEffect::now() const {
    return m_platform.clock().monotonicSeconds();
}

void PanelPresentationEffect::stateChanged() {
    if (!m_state) return;
    // Read here and not in tick, so a changed setting counts from the next state change on.
    m_speed = ScaledAnimations::usableSpeed(SettingsStore::read(SettingsKeys::globalAnimationSpeed()));
    if (m_state->dismissing() && m_phase != Phase::exiting) {
        // A panel that leaves before its entrance was reported must not call onPresented
        // afterwards.
        if (m_presented) m_platform.scheduler().cancel(*std::exchange(m_presented, std::nullopt));
        m_phase = Phase::exiting;
        m_phaseStart = now();
        // Sampled once, at the start of the exit, and morphAnchorChanged is not connected. A morph
        // has to set the anchor before it sets dismissing, or the ordinary exit plays.
        m_exitMorphing = m_state->morphAnchor().has_value();
        if (m_phase == Phase::exiting && m_window && !m_window->isVisible()) {
            // Nobody would see the frames of a hidden window, so it gets the end look directly:
            // 1e9 seconds lies past any real duration, and progress clamps it to 1.
            apply(exitLook(m_inputs, m_speed, 1e9, m_exitMorphing));
            return;
        }
        startTicking();
        return;
    }
    // Requiring the waiting phase makes the entrance play once; later changes of the ready flag do
    // nothing.
    if (m_state->isPresentationReady() && m_phase == Phase::waiting) {
        m_phase = Phase::entering;
        m_phaseStart = now();
        // onPresented comes 0.04 s after the motion's nominal end: 0.26 s at speed 1 gives 0.30 s,
        // at speed 2 it gives 0.17 s. Its timer is separate from the ticks.
        const double delay =
            ScaledAnimations::skipsAnimation(m_speed) ? 0.04 : m_inputs.presentationSpeed / m_speed + 0.04;
        if (!plays(m_inputs)) {
            m_phase = Phase::shown;
            apply({});
            m_presentedCalled = true;
            if (m_inputs.onPresented) m_inputs.onPresented();
            return;
        }
        QPointer<PanelPresentationEffect> self(this);
        m_presented = m_platform.scheduler().scheduleAfter(seconds(delay), [self] {
            if (!self) return;
            self->m_presented.reset();
            self->m_presentedCalled = true;
            if (self->m_inputs.onPresented) self->m_inputs.onPresented();
        });
        startTicking();
    }
}

void PanelPresentationEffect::startTicking() {
    // The first look is applied at once instead of 16 ms later. An entrance that ends on this tick
    // reaches the shown phase and needs no timer. No phase follows exiting, so even an instant
    // exit schedules one, which the next tick cancels.
    tick();
    if (m_tick || m_phase == Phase::shown) return;
    QPointer<PanelPresentationEffect> self(this);
    m_tick = m_platform.scheduler().scheduleRepeating(std::chrono::milliseconds(16), [self] {
        if (self) self->tick();
    });
}

void PanelPresentationEffect::tick() {
    const double elapsed = now() - m_phaseStart;
    Look target;
    bool done = false;
    if (m_phase == Phase::entering) {
        target = entranceLook(m_inputs, m_speed, elapsed);
        // The entrance is over only when opacity, scale and offset all equal the resting look, so
        // the longer motion decides, not the fade.
        done = target == Look{};
        if (done) m_phase = Phase::shown;
    } else if (m_phase == Phase::exiting) {
        target = exitLook(m_inputs, m_speed, elapsed, m_exitMorphing);
        // The exit's end look depends on style and morphing, so it is computed with a huge elapsed
        // time instead of being spelled out.
        done = target == exitLook(m_inputs, m_speed, 1e9, m_exitMorphing);
    } else {
        done = true;
        target = m_look;
    }
    apply(target);
    if (done && m_tick) m_platform.scheduler().cancel(*std::exchange(m_tick, std::nullopt));
}

void PanelPresentationEffect::apply(const Look& look) {
    // The window's own opacity is compared too, because it can differ from m_look, as it may on
    // the first call. Without a window nothing is skipped, and lookChanged is emitted even for an
    // equal look.
    if (look == m_look && m_window && m_window->windowOpacity() == look.opacity) return;
    m_look = look;
    if (m_window) m_window->setWindowOpacity(look.opacity);
    Q_EMIT lookChanged();
}

} // namespace quayline
