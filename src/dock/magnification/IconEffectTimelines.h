#pragma once

#include "core/TimingCurve.h"
#include "settings/store/DockPosition.h"

#include <QSizeF>

namespace quayline {

// The keyframes of an icon's launch bounce, landing wiggle, quit pulse and content crossfade: each a pure
// function of the time since the effect began (seconds on the media clock), the speed it was started at and
// its values. Offsets are along the bounce axis in the icon's y-down coordinates; angles are in radians.
namespace IconEffectTimelines {

// -- launch bounce --
inline constexpr double bounceHalfPeriod = 0.3;           // seconds up, and as many back
inline constexpr float bounceRepeatCount = 160.0f / 3.0f; // whole up-and-back cycles (53.333332)
inline constexpr double bounceSettleDuration = 0.26;      // a stopped bounce eases home in this (over the speed)
inline constexpr double bounceSettleThreshold = 0.01;     // points: nearer than this counts as at rest

// The translation along the bounce axis (y for bottom and top docks, x for left and right) that moves an icon
// `amplitude` points away from the screen edge.
double outwardOffset(DockPosition position, double amplitude);
// The running bounce towards `peak` (an outwardOffset), `elapsed` after it began at `speed`; 0 before it and
// once its repeats are over.
double launchBounce(double elapsed, double speed, double peak);
// How long the bounce runs at `speed` before it ends by itself.
double launchBounceDuration(double speed);
// The settle of a stopped bounce from displacement `from` back to 0.
double bounceSettle(double elapsed, double speed, double from);
double bounceSettleTime(double speed);

// -- wiggle --
inline constexpr double wiggleDegrees = 5;
inline constexpr double wiggleOutDuration = 0.16; // the ease-out away from rest, before the spring back
inline constexpr double wiggleSpringDamping = 14;
inline constexpr double wiggleSpringStiffness = 320;
inline constexpr double wiggleSpringMass = 1;

// How far a wiggle turns and the translation that keeps its pivot corner (bottom-left for a bottom dock,
// top-left for top and left, top-right for right) in place while it turns about the icon's centre.
struct WigglePose {
    double angle = 0; // radians
    double tx = 0;
    double ty = 0;

    WigglePose scaled(double factor) const { return {angle * factor, tx * factor, ty * factor}; }
    bool operator==(const WigglePose&) const = default;
};
WigglePose wigglePose(DockPosition position, const QSizeF& size);
// The time the spring back takes to settle, and the whole wiggle at speed 1.
double wiggleSpringSettlingDuration();
double wiggleDuration();
// Share of the pose shown `elapsed` after the wiggle began at `speed`: eases out to 1, springs back to 0.
double wiggleProgress(double elapsed, double speed);

// -- quit pulse --
inline constexpr double quitPulseLowScale = 0.9;
inline constexpr double quitPulseDipDuration = 0.14; // ease-in down to the low scale (over the speed)
inline constexpr double quitPulseSpringResponse = 0.4;
inline constexpr double quitPulseSpringDamping = 0.75;

// The icon's scale `elapsed` after a pulse began at `speed` from scale `from`.
double quitPulseScale(double elapsed, double speed, double from);
double quitPulseDuration(double speed);

// -- crossfade --
inline constexpr double contentCrossfadeBaseDuration = 0.15; // an icon's content, at speed 1
// How long an icon's content crossfades at `speed`: 0 when animations are off.
double contentCrossfadeDuration(double speed);
// The new content's opacity over the old one's, `elapsed` into a fade of `duration`.
double crossfadeProgress(double elapsed, double duration);

// A spring's remaining displacement as a share of where it started (released at rest), `t` seconds in.
double springDisplacement(double t, double naturalFrequency, double dampingRatio);
// When that spring's swing stays within a thousandth of its start.
double springSettlingTime(double naturalFrequency, double dampingRatio);

} // namespace IconEffectTimelines

} // namespace quayline
