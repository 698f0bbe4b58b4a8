/*
 * Counts lifts in a cycle number that glides to its next whole value, and turns the fraction into
 * a shift for each card behind the front. A loop is a chain of scheduled waits in which each lift
 * books the next, so cancelling the one pending token stops it.
 */
#include "dock/cells/WidgetStackDeckHint.h"

#include "dock/DockAnimationSpeed.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

WidgetStackDeckHint::WidgetStackDeckHint(platform::Platform& platform, std::function<double()> speed, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_speed(std::move(speed)) {}

WidgetStackDeckHint::~WidgetStackDeckHint() {
    if (m_token) m_platform.scheduler().cancel(*m_token);
}

double WidgetStackDeckHint::speed() const {
    return DockAnimationSpeed::usable(m_speed ? m_speed() : DockAnimationSpeed::current());
}

double WidgetStackDeckHint::now() const {
    return m_platform.clock().monotonicSeconds();
}

// Halfway through a lift from 2 to 3 this gives 2.5; without a duration it is the whole number at
// once.
double WidgetStackDeckHint::displayedCycle() const {
    if (m_liftDuration <= 0) return m_cycle;
    const double t = std::clamp((now() - m_liftStart) / m_liftDuration, 0.0, 1.0);
    return m_cycleFrom + (m_cycle - m_cycleFrom) * t;
}

void WidgetStackDeckHint::setPagesOnScroll(bool pages) {
    m_pagesOnScroll = pages;
    if (!pages) cancelLoop();
}

void WidgetStackDeckHint::cancelLoop() {
    if (m_token) m_platform.scheduler().cancel(*m_token);
    m_token.reset();
    m_hasLoop = false;
}

void WidgetStackDeckHint::dismiss() {
    m_isDismissed = true;
    cancelLoop();
}

void WidgetStackDeckHint::start() {
    if (m_hasLoop || m_isDismissed || !m_pagesOnScroll) return;
    const double s = speed();
    if (DockAnimationSpeed::dropsAnimations(s)) return;
    m_hasLoop = true;
    wait(startDelay / s, [this] {
        m_loopStart = now();
        lift();
    });
}

void WidgetStackDeckHint::wait(double seconds, std::function<void()> then) {
    const auto delay = std::chrono::nanoseconds(std::llround(std::max(0.0, seconds) * 1e9));
    m_token = m_platform.scheduler().scheduleAfter(delay, [this, then = std::move(then)] {
        // Cleared first, because the step that follows may store the next wait's token here.
        m_token.reset();
        then();
    });
}

void WidgetStackDeckHint::lift() {
    const double s = speed();
    // Raised to the no-animation speed while running, the loop would go on lifting with no waits at all: it ends.
    if (now() - m_loopStart >= window || DockAnimationSpeed::dropsAnimations(s)) return finish();
    // The lift's animation follows the speed twice over, so it plays at s x s.
    advance(liftDuration / (s * s));
    // At speed 1 lifts come at 0, 4.5 and so on to 31.5 s, eight in all; the step at 36 s is past
    // the window and finishes.
    wait(liftInterval / s, [this] { lift(); });
}

void WidgetStackDeckHint::finish() {
    // A spent loop stays recorded: no new one starts until a user of the hint clears it.
    m_token.reset();
}

void WidgetStackDeckHint::advance(double duration) {
    // Read before the other fields change, so a lift cut short goes on from where it was.
    m_cycleFrom = displayedCycle();
    m_cycle += 1;
    m_liftStart = now();
    m_liftDuration = std::max(0.0, duration);
    Q_EMIT cycleChanged(m_cycle);
}

// Rises to a peak of 0.5 and falls back to 0. Depth 1 peaks at progress 0.28 and is down by 0.8;
// depth 2 starts at 0.2 and lands at 1.
double WidgetStackDeckHint::liftCurve(double progress, double depth) {
    const double t = 1.75 * progress - 0.35 * (depth - 1);
    if (t <= 0 || t >= 1.4) return 0;
    const double u = t / 1.4;
    if (u < 0.35) {
        const double c = u / 0.35;
        return 0.5 * c * c * (3 - 2 * c);
    }
    const double d = (u - 0.35) / 0.65;
    return 0.5 * (1 - d * d * (3 - 2 * d));
}

QPointF WidgetStackDeckHint::liftOffset(int depth, double reach, QPointF farDirection) const {
    if (reach <= 0) return {};
    const double c = displayedCycle();
    const double v = liftCurve(c - std::floor(c), depth);
    return farDirection * (reach * v);
}

} // namespace quayline
