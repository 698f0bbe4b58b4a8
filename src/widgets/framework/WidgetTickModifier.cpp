/*
 * Repeats an action for as long as a widget is visible. Each pass goes from run to the action,
 * from the action's done callback to waitUntil, and from the scheduler's callback back to run, so
 * two passes of one loop don't overlap. A visibility change raises m_generation, and the callbacks
 * carry the number they were made with, so those left from an earlier loop do nothing.
 */
#include "widgets/framework/WidgetTickModifier.h"

#include "platform/Clock.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// NaN and infinity fall back to the minimum as well, since neither converts to a usable nanosecond
// count. For example, 0.02 becomes 0.1 s, or 100,000,000 ns.
std::chrono::nanoseconds tickInterval(double seconds) {
    const double clamped = std::isfinite(seconds) ? std::max(seconds, WidgetTickModifier::minimumInterval)
                                                  : WidgetTickModifier::minimumInterval;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(clamped));
}

} // namespace

WidgetTickModifier::WidgetTickModifier(double interval, Action action, WidgetVisibilityView& visibility,
                                       const platform::Clock& clock, platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_interval(tickInterval(interval))
    , m_action(std::move(action))
    , m_clock(clock)
    , m_scheduler(scheduler) {
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, &WidgetTickModifier::setVisible);
    // A report made before the connect above was missed as a signal, so a widget that is already
    // visible starts its loop here.
    if (visibility.lastReported()) setVisible(*visibility.lastReported());
}

WidgetTickModifier::~WidgetTickModifier() {
    if (m_pending) m_scheduler.cancel(m_pending);
}

void WidgetTickModifier::setVisible(bool visible) {
    if (m_isVisible == visible) return;
    m_isVisible = visible;
    // Cancelling the timer can't stop an action that is still running. The new number makes its
    // late done schedule nothing.
    ++m_generation;
    if (m_pending) m_scheduler.cancel(m_pending);
    m_pending = 0;
    if (visible) run(m_generation);
}

void WidgetTickModifier::run(quint64 generation) {
    if (generation != m_generation || !m_isVisible) return;
    QPointer<WidgetTickModifier> self(this);
    m_action([self, generation] {
        if (!self || generation != self->m_generation) return;
        // The deadline counts from done: with an interval of 5 s, an action that takes 2 s starts
        // again 7 s after it last started.
        self->waitUntil(generation, self->m_clock.continuousNow() + self->m_interval);
    });
}

void WidgetTickModifier::waitUntil(quint64 generation, std::chrono::nanoseconds deadline) {
    // The wait is at least 1 ms, even when the deadline has already passed.
    const auto remaining = std::max(deadline - m_clock.continuousNow(), std::chrono::nanoseconds(1000000));
    QPointer<WidgetTickModifier> self(this);
    m_pending = m_scheduler.scheduleAfter(remaining, [self, generation, deadline] {
        if (!self || generation != self->m_generation) return;
        // The token is spent once the timer fires, so it is cleared before anything could try to
        // cancel it.
        self->m_pending = 0;
        // A timer may fire a little early: never run before the deadline.
        if (self->m_clock.continuousNow() < deadline) self->waitUntil(generation, deadline);
        else self->run(generation);
    });
}

WidgetTickModifier* widgetTick(BuiltInWidgetFace& face, const platform::Clock& clock, platform::Scheduler& scheduler,
                               double interval, std::function<void()> action) {
    return new WidgetTickModifier(
        interval,
        [action = std::move(action)](std::function<void()> done) {
            action();
            done();
        },
        face.visibility(), clock, scheduler, &face);
}

} // namespace quayline
