/*
 * Turns elapsed time into bounce offsets, wiggle poses, pulse scales and fade opacities. Bounce
 * and wiggle multiply the elapsed time by the usable speed and read keyframes laid out for speed
 * 1, while settle, pulse and fade shorten their durations instead. Wiggle and pulse both end in
 * springDisplacement, and springSettlingTime decides how long that tail lasts.
 */
#include "dock/magnification/IconEffectTimelines.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/DockMath.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

double wiggleNaturalFrequency() {
    return std::sqrt(IconEffectTimelines::wiggleSpringStiffness / IconEffectTimelines::wiggleSpringMass);
}

// 14 / (2 * sqrt(320 * 1)) is about 0.39, below 1, so the spring swings past rest before it
// settles.
double wiggleDampingRatio() {
    using namespace IconEffectTimelines;
    return wiggleSpringDamping / (2 * std::sqrt(wiggleSpringStiffness * wiggleSpringMass));
}

// The pulse's spring at speed 1; faster speeds shorten its time in proportion.
double pulseNaturalFrequency(double speed) {
    return 2 * std::numbers::pi / (IconEffectTimelines::quitPulseSpringResponse / speed);
}

} // namespace

namespace IconEffectTimelines {

double outwardOffset(DockPosition position, double amplitude) {
    switch (position) {
    case DockPosition::bottom:
        return -amplitude;
    case DockPosition::top:
        return amplitude;
    case DockPosition::left:
        return amplitude;
    case DockPosition::right:
        return -amplitude;
    }
    return 0;
}

// Two half periods of 0.3 seconds times 53.33 cycles make about 32 seconds at a usable speed of 1.
double launchBounceDuration(double speed) {
    return 2 * bounceHalfPeriod * double(bounceRepeatCount) / DockAnimationSpeed::usable(speed);
}

double launchBounce(double elapsed, double speed, double peak) {
    const double local = elapsed * DockAnimationSpeed::usable(speed);
    const double cycle = 2 * bounceHalfPeriod;
    if (local < 0 || local >= cycle * double(bounceRepeatCount)) return 0;
    const double within = std::fmod(local, cycle);
    // A triangle wave, eased afterwards: 0.45 seconds into a cycle gives (0.6 - 0.45) / 0.3 = 0.5
    // on the way back.
    const double phase = within < bounceHalfPeriod ? within / bounceHalfPeriod : (cycle - within) / bounceHalfPeriod;
    return peak * easeInOutCurve.value(phase);
}

double bounceSettleTime(double speed) {
    return bounceSettleDuration / DockAnimationSpeed::usable(speed);
}

double bounceSettle(double elapsed, double speed, double from) {
    const double duration = bounceSettleTime(speed);
    if (elapsed <= 0) return from;
    if (elapsed >= duration) return 0;
    return from * (1 - easeInCurve.value(elapsed / duration));
}

WigglePose wigglePose(DockPosition position, const QSizeF& size) {
    // The pivot corner as a share of the size, in y-down coordinates.
    QPointF pivot;
    switch (position) {
    case DockPosition::bottom:
        pivot = {0, 1};
        break;
    case DockPosition::top:
    case DockPosition::left:
        pivot = {0, 0};
        break;
    case DockPosition::right:
        pivot = {1, 0};
        break;
    }
    // The pivot relative to the centre; the translation is its place before the turn minus its
    // place after. For a 64 by 64 icon in a bottom dock the pivot is (-32, 32), and -5 degrees
    // gives about (-2.91, -2.67).
    const double ux = (pivot.x() - 0.5) * size.width();
    const double uy = (pivot.y() - 0.5) * size.height();
    const bool turnsBack = position == DockPosition::bottom || position == DockPosition::left;
    const double angle = radians(turnsBack ? -wiggleDegrees : wiggleDegrees);
    const double c = std::cos(angle), s = std::sin(angle);
    return {angle, ux - (c * ux - s * uy), uy - (s * ux + c * uy)};
}

double wiggleSpringSettlingDuration() {
    static const double duration = springSettlingTime(wiggleNaturalFrequency(), wiggleDampingRatio());
    return duration;
}

double wiggleDuration() {
    return wiggleOutDuration + wiggleSpringSettlingDuration();
}

double wiggleProgress(double elapsed, double speed) {
    const double local = elapsed * DockAnimationSpeed::usable(speed);
    if (local < 0 || local >= wiggleDuration()) return 0;
    if (local < wiggleOutDuration) return easeOutCurve.value(local / wiggleOutDuration);
    // The spring starts at 1, where the ease-out ends, so the pose does not jump; negative values
    // turn the icon past rest.
    return springDisplacement(local - wiggleOutDuration, wiggleNaturalFrequency(), wiggleDampingRatio());
}

double quitPulseDuration(double speed) {
    // The spring's frequency grows with the speed, so the settling time is found once at speed 1
    // and divided together with the dip.
    static const double settle = springSettlingTime(pulseNaturalFrequency(1), quitPulseSpringDamping);
    const double usable = DockAnimationSpeed::usable(speed);
    return (quitPulseDipDuration + settle) / usable;
}

double quitPulseScale(double elapsed, double speed, double from) {
    const double usable = DockAnimationSpeed::usable(speed);
    const double dip = quitPulseDipDuration / usable;
    if (elapsed <= 0) return from;
    if (elapsed < dip) return from + (quitPulseLowScale - from) * easeInCurve.value(elapsed / dip);
    if (elapsed >= quitPulseDuration(speed)) return 1;
    return 1 + (quitPulseLowScale - 1) *
                   springDisplacement(elapsed - dip, pulseNaturalFrequency(usable), quitPulseSpringDamping);
}

double contentCrossfadeDuration(double speed) {
    return DockAnimationSpeed::dropsAnimations(speed)
               ? 0
               : contentCrossfadeBaseDuration / DockAnimationSpeed::usable(speed);
}

double crossfadeProgress(double elapsed, double duration) {
    // Catches NaN too, and keeps a zero duration out of the division.
    if (!(duration > 0)) return 1;
    return easeInOutCurve.value(elapsed / duration);
}

double springDisplacement(double t, double naturalFrequency, double dampingRatio) {
    const double w = naturalFrequency;
    const double z = dampingRatio;
    if (t <= 0) return 1;
    // From a ratio of 1 on, the root below would be zero or of a negative number, so the
    // critically damped form serves.
    if (z >= 1) return (1 + w * t) * std::exp(-w * t);
    const double damped = w * std::sqrt(1 - z * z);
    return std::exp(-z * w * t) * (std::cos(damped * t) + z * w / damped * std::sin(damped * t));
}

double springSettlingTime(double naturalFrequency, double dampingRatio) {
    // The last millisecond at which the swing still exceeds a thousandth, within ten seconds.
    constexpr double step = 0.001;
    // A swinging spring passes through zero, so the first small value does not mean rest: the scan
    // runs on and keeps the last large one.
    double last = 0;
    for (double t = step; t < 10; t += step)
        if (std::abs(springDisplacement(t, naturalFrequency, dampingRatio)) > 0.001) last = t;
    return last + step;
}

} // namespace IconEffectTimelines

} // namespace quayline
