#pragma once

#include "dock/magnification/IconEffectTimelines.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quayline {

// Told whenever a bounce or a wiggle begins on any icon: they move icons past the bar between the layouts and the
// magnification frames, so what follows the icons' extent (a window cut to its content) watches for them.
class IconEffectStarts : public QObject {
    Q_OBJECT
public:
    static IconEffectStarts& instance();

Q_SIGNALS:
    void started();
};

// The launch bounce, wiggle and content crossfade tracks of one icon, kept the way a layer keeps keyed additive
// animations: a bounce and a wiggle each replace only their own running track, and both sit on top of whatever
// transform magnification gives the icon. Times are seconds on the media clock; `speed` is the animation speed read
// when a track starts (3.99 or more: nothing plays).
class IconEffectTracks {
public:
    // Called on every update with the icon's bounce amplitude: a positive one starts a bounce that repeats
    // until an update brings 0, which eases it home and then plays one landing wiggle.
    void setLaunchBounce(bool active, DockPosition position, double amplitude, double now, double speed,
                         const QSizeF& size);
    // Called on every update with the icon's wiggle counter: the first value is recorded, every later change
    // plays one wiggle unless a bounce is on.
    void noteWiggleTrigger(int trigger, DockPosition position, double now, double speed, const QSizeF& size);
    void playWiggle(DockPosition position, double delay, double now, double speed, const QSizeF& size);
    // Called on every update with the content's identity: a change between two present keys fades the new
    // content in over `duration` (0: at once); no key forgets the last one.
    void crossfadeContent(const std::optional<QString>& key, double duration, double now);

    // Along the bounce axis (y for bottom and top docks, x for left and right).
    double bounceOffset(double now) const;
    IconEffectTimelines::WigglePose wiggle(double now) const;
    bool hasBounce(double now) const;
    bool hasWiggle(double now) const;
    // The new content's opacity over the old one's: 1 when no fade runs.
    double crossfadeProgress(double now) const;
    bool hasCrossfade(double now) const;
    const std::optional<QString>& lastCrossfadeKey() const { return m_lastCrossfadeKey; }
    bool isMoving(double now) const { return hasBounce(now) || hasWiggle(now) || hasCrossfade(now); }
    bool isLaunchBounceActive() const { return m_launchBounceActive; }
    // Drops every track and the recorded trigger, as for a new icon.
    void reset();

private:
    struct Bounce {
        bool settling = false;
        double begin = 0;
        double speed = 1;
        double value = 0; // the peak of a running bounce, the start of a settle
    };
    struct Wiggle {
        double begin = 0;
        double speed = 1;
        IconEffectTimelines::WigglePose pose;
    };

    struct Crossfade {
        double begin = 0;
        double duration = 0;
    };

    bool m_launchBounceActive = false;
    std::optional<QString> m_lastCrossfadeKey;
    std::optional<Crossfade> m_crossfade;
    std::optional<int> m_lastWiggleTrigger;
    std::optional<Bounce> m_bounce;
    std::optional<Wiggle> m_wiggle;
};

} // namespace quayline
