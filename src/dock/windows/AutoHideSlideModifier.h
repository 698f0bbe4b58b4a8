#pragma once

#include "dock/DockSlideSpring.h"
#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>

namespace quayline {

// Moves the dock layer off its screen edge while an auto-hiding (or manually hidden) dock is not visible,
// and back. Keeps one flag of its own: whether the bar has had a real frame yet.
class AutoHideSlideModifier {
public:
    struct Inputs {
        bool shouldAutoHide = false; // hiding applies: auto-hide or manual hide
        double autoHideAnimationDuration = 0.25;
        DockPosition dockPosition = DockPosition::bottom;
        double edgePadding = 0;
        double iconSize = 0;
        bool operator==(const Inputs&) const = default;
    };

    // Out through the bar's own edge, far enough to clear the bar, its gap and its reflection: y grows down.
    static QPointF slideOffset(DockPosition position, const QRectF& frame, double edgePadding, double iconSize);

    // The starting state, placed without animation.
    AutoHideSlideModifier(const Inputs& inputs, bool isVisible);

    // After a change of the inputs or of isVisible. A change of the slid-away value animates unless the change
    // was made without animation, the bar has not appeared yet, or the duration is 0.
    void update(const Inputs& inputs, bool isVisible, bool withoutAnimation, double speed, double now);
    // A new frame of the bar; the first one that is not empty makes the bar appeared for good.
    void frameChanged(const QRectF& frame);

    bool isSlidAway() const { return m_slidAway; }
    QPointF offset(const QRectF& frame, double now) const;
    double opacity() const { return !m_hasAppeared && m_slidAway ? 0 : 1; }
    bool hitTestingEnabled() const { return !m_slidAway; }
    bool isMoving(double now) const { return m_spring.isMoving(now); }
    bool hasAppeared() const { return m_hasAppeared; }
    const Inputs& inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
    bool m_slidAway = false;
    bool m_hasAppeared = false;
    DockSlideSpring m_spring;
};

} // namespace quayline
