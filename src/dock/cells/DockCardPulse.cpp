/*
 * Runs a card's opacity as a chain of timed steps: cycle fades down and schedules fadeBack, which
 * fades up and schedules cycle again, both through the one work item m_sleep. The ticker only asks
 * for repaints, while opacity() works the value out from the clock at each call. m_hasTask blocks
 * a second chain, and only stop releases it.
 */
#include "dock/cells/DockCardPulse.h"

#include "dock/DockAnimationSpeed.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

DockCardPulse::DockCardPulse(platform::Platform& platform, std::function<void()> onChange)
    : m_platform(platform)
    , m_onChange(std::move(onChange))
    , m_sleep(platform.scheduler())
    , m_ticker(platform, [this] {
        // Notifies before testing for the end, so the frame that finds the fade finished still
        // repaints its final value.
        if (m_onChange) m_onChange();
        return now() < m_animationStart + m_animationDuration;
    }) {}

double DockCardPulse::now() const {
    return m_platform.clock().monotonicSeconds();
}

void DockCardPulse::setLaunching(bool launching) {
    if (launching) {
        m_launching = true;
        start(); // nothing while a task is held
        return;
    }
    if (!m_launching) return;
    m_launching = false;
    stop();
}

void DockCardPulse::start() {
    if (m_hasTask) return;
    m_hasTask = true;
    m_startedAt = now();
    cycle();
}

void DockCardPulse::cycle() {
    // Checked only between cycles, so no fade is cut halfway: at speed 1, a cycle begun at 31.2 s
    // still runs out.
    if (now() - m_startedAt >= timeLimit) {
        // Ended by its limit: the task stays held, so the pulse does not start again until a change of state.
        jumpTo(1);
        return;
    }
    const double speed = DockAnimationSpeed::current();
    if (DockAnimationSpeed::dropsAnimations(speed)) {
        jumpTo(1);
        // Time spent polling counts toward the limit, as m_startedAt stays put.
        m_sleep.schedule(pollInterval, [this] { cycle(); });
        return;
    }
    m_cycleSpeed = DockAnimationSpeed::usable(speed);
    animateTo(lowOpacity, fadeDuration / m_cycleSpeed, Curve::easeInOut);
    // The wait paces the fade it follows: the same speed, read once for the cycle.
    m_sleep.schedule(fadeDuration / m_cycleSpeed, [this] { fadeBack(); });
}

void DockCardPulse::fadeBack() {
    animateTo(1, fadeDuration / m_cycleSpeed, Curve::easeInOut);
    m_sleep.schedule(fadeDuration / m_cycleSpeed, [this] { cycle(); });
}

void DockCardPulse::stop() {
    m_sleep.cancel();
    m_hasTask = false;
    // Opacity alone would not do: at the first instant of a fade down it is still 1 while the
    // target is 0.25.
    if (opacity() == 1 && m_to == 1) return;
    const double speed = DockAnimationSpeed::current();
    if (DockAnimationSpeed::dropsAnimations(speed))
        jumpTo(1);
    else
        animateTo(1, stopDuration / DockAnimationSpeed::usable(speed), Curve::easeOut);
}

double DockCardPulse::opacity() const {
    if (m_animationDuration <= 0) return m_to;
    const double t = std::clamp((now() - m_animationStart) / m_animationDuration, 0.0, 1.0);
    // Halfway through a fade from 1 to 0.25, easeInOut gives 0.5 and so an opacity of 0.625.
    const double eased =
        m_curve == Curve::easeInOut ? (t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2) : 1 - (1 - t) * (1 - t);
    return m_from + (m_to - m_from) * eased;
}

void DockCardPulse::animateTo(double target, double duration, Curve curve) {
    // Must come first: opacity() reads the fields overwritten below, and starting from its value
    // keeps an interrupted fade from jumping.
    m_from = opacity();
    m_to = target;
    m_animationStart = now();
    m_animationDuration = std::max(0.0, duration);
    m_curve = curve;
    m_ticker.start();
}

void DockCardPulse::jumpTo(double value) {
    const bool changed = opacity() != value || m_to != value;
    m_from = m_to = value;
    m_animationDuration = 0;
    m_ticker.stop();
    if (changed && m_onChange) m_onChange();
}

} // namespace quayline
