/*
 * Translates shelf state changes into calls on the magnification hooks and the container's
 * handlers, keeping no state of its own beyond those two sets. Expansion acts in both directions,
 * while the end of a transition and the closing of a popover are reported only when their flag
 * turns false.
 */
#include "dock/windows/ExpansionStateObserver.h"

#include "dock/DockAnimationSpeed.h"

namespace quayline {

void ExpansionStateObserver::stateChanged(bool superExpanded, double animationSpeed) {
    if (m_magnification.setEdgeZoneDisabled) m_magnification.setEdgeZoneDisabled(superExpanded);
    // Only expanding hides the panel; going back leaves it alone.
    if (superExpanded && m_handlers.hidePanelAnimated) m_handlers.hidePanelAnimated();
    if (m_magnification.beginExpansionAnimation)
        m_magnification.beginExpansionAnimation(expansionAnimationSeconds,
                                                DockAnimationSpeed::response(springResponse, animationSpeed));
    if (m_magnification.setFileTrayOpenPause) m_magnification.setFileTrayOpenPause(superExpanded);
    if (m_handlers.onExpansionChanged) m_handlers.onExpansionChanged();
}

void ExpansionStateObserver::transitioningChanged(bool isTransitioning) {
    if (!isTransitioning && m_handlers.onTransitionEnded) m_handlers.onTransitionEnded();
}

void ExpansionStateObserver::gestureActiveChanged(bool isGestureActive) {
    if (!isGestureActive) {
        if (m_magnification.setExpansionGesturePause) m_magnification.setExpansionGesturePause(false);
        return;
    }
    // The first gesture's position stays until the engine clears it.
    const bool recorded = m_magnification.expansionPauseMousePos && m_magnification.expansionPauseMousePos();
    // Without a reader hook nothing counts as recorded, so every gesture start stores the pointer
    // again. If the pointer location is unknown no position is stored, but the pause below still
    // begins.
    if (!recorded && m_magnification.setExpansionPauseMousePos && m_handlers.pointerLocation) {
        if (const auto location = m_handlers.pointerLocation()) m_magnification.setExpansionPauseMousePos(*location);
    }
    if (m_magnification.setExpansionGesturePause) m_magnification.setExpansionGesturePause(true);
    if (m_magnification.markPaused) m_magnification.markPaused();
}

void ExpansionStateObserver::hasOpenPopoverChanged(bool hasOpenPopover) {
    if (!hasOpenPopover && m_handlers.onPopoverDismissed) m_handlers.onPopoverDismissed();
}

} // namespace quayline
