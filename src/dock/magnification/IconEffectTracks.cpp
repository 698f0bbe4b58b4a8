/*
 * Records when an icon's bounce, wiggle and crossfade began, with their speed or duration and
 * values, and computes what to show from the `now` passed in. Nothing ticks here: an effect that
 * has run out stays recorded but reads as at rest. Stopping a bounce chains a settle and then a
 * wiggle, and calls must share one clock.
 */
#include "dock/magnification/IconEffectTracks.h"

#include "dock/DockAnimationSpeed.h"

#include <cmath>

namespace quayline {

using namespace IconEffectTimelines;

IconEffectStarts& IconEffectStarts::instance() {
    static IconEffectStarts starts;
    return starts;
}

void IconEffectTracks::setLaunchBounce(bool active, DockPosition position, double amplitude, double now, double speed,
                                       const QSizeF& size) {
    if (active) {
        if (m_launchBounceActive) return; // a running bounce keeps its amplitude
        m_launchBounceActive = true;
        m_wiggle.reset();
        // The flag is already set, so repeated calls do not start a bounce later when animations
        // are on again.
        if (DockAnimationSpeed::dropsAnimations(speed)) return;
        m_bounce = Bounce{false, now, speed, outwardOffset(position, amplitude)};
        Q_EMIT IconEffectStarts::instance().started();
        return;
    }
    if (!m_launchBounceActive) return;
    m_launchBounceActive = false;
    if (!hasBounce(now)) return;
    // Read before the reset, since the settle has to start from where the icon is now.
    const double displacement = bounceOffset(now);
    m_bounce.reset();
    if (DockAnimationSpeed::dropsAnimations(speed)) return;
    double settle = 0;
    // Stopped 12 points out at a usable speed of 1, the icon settles for 0.26 seconds and the
    // wiggle waits that long; within 0.01 points it starts at once.
    if (std::abs(displacement) > bounceSettleThreshold) {
        m_bounce = Bounce{true, now, speed, displacement};
        settle = bounceSettleTime(speed);
    }
    playWiggle(position, settle, now, speed, size);
}

void IconEffectTracks::noteWiggleTrigger(int trigger, DockPosition position, double now, double speed,
                                         const QSizeF& size) {
    if (!m_lastWiggleTrigger) {
        m_lastWiggleTrigger = trigger;
        return;
    }
    if (*m_lastWiggleTrigger == trigger) return;
    // Stored before the checks, so a trigger that arrives during a bounce or its settle is used
    // up, not played afterwards.
    m_lastWiggleTrigger = trigger;
    if (DockAnimationSpeed::dropsAnimations(speed) || hasBounce(now)) return;
    playWiggle(position, 0, now, speed, size);
}

void IconEffectTracks::playWiggle(DockPosition position, double delay, double now, double speed, const QSizeF& size) {
    if (DockAnimationSpeed::dropsAnimations(speed) || !(size.width() > 0) || !(size.height() > 0)) return;
    m_wiggle = Wiggle{now + std::max(0.0, delay), speed, wigglePose(position, size)};
    Q_EMIT IconEffectStarts::instance().started();
}

void IconEffectTracks::crossfadeContent(const std::optional<QString>& key, double duration, double now) {
    if (!key) {
        m_lastCrossfadeKey.reset();
        return;
    }
    // The first key after none only gets remembered; a change during a fade starts a new one from
    // `now`.
    if (m_lastCrossfadeKey && *m_lastCrossfadeKey != *key && duration > 0) m_crossfade = Crossfade{now, duration};
    m_lastCrossfadeKey = key;
}

double IconEffectTracks::crossfadeProgress(double now) const {
    if (!m_crossfade) return 1;
    // Qualified because the member of the same name hides the free function.
    return IconEffectTimelines::crossfadeProgress(now - m_crossfade->begin, m_crossfade->duration);
}

bool IconEffectTracks::hasCrossfade(double now) const {
    return m_crossfade && now - m_crossfade->begin < m_crossfade->duration;
}

double IconEffectTracks::bounceOffset(double now) const {
    if (!m_bounce) return 0;
    const double elapsed = now - m_bounce->begin;
    return m_bounce->settling
               ? (elapsed < bounceSettleTime(m_bounce->speed) ? bounceSettle(elapsed, m_bounce->speed, m_bounce->value)
                                                              : 0)
               : launchBounce(elapsed, m_bounce->speed, m_bounce->value);
}

WigglePose IconEffectTracks::wiggle(double now) const {
    if (!m_wiggle) return {};
    return m_wiggle->pose.scaled(wiggleProgress(now - m_wiggle->begin, m_wiggle->speed));
}

bool IconEffectTracks::hasBounce(double now) const {
    if (!m_bounce) return false;
    const double elapsed = now - m_bounce->begin;
    return elapsed < (m_bounce->settling ? bounceSettleTime(m_bounce->speed) : launchBounceDuration(m_bounce->speed));
}

bool IconEffectTracks::hasWiggle(double now) const {
    if (!m_wiggle) return false;
    // A delayed wiggle already counts while its begin lies ahead, as the difference is negative;
    // wiggleProgress gives 0 until then.
    return now - m_wiggle->begin < wiggleDuration() / DockAnimationSpeed::usable(m_wiggle->speed);
}

void IconEffectTracks::reset() {
    *this = IconEffectTracks();
}

} // namespace quayline
