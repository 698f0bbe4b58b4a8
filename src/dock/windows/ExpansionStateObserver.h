#pragma once

#include <QPointF>

#include <functional>
#include <optional>

namespace quayline {

// Turns changes of a dock's shelf controller into actions on its magnification engine, the shared panel and
// the container's own handlers. The container calls the four change methods; none is called for the
// initial values.
class ExpansionStateObserver {
public:
    // What the observer asks of the magnification engine; unset hooks do nothing.
    struct Magnification {
        std::function<void(bool)> setEdgeZoneDisabled;
        // Pauses for an expansion animation of `seconds`, inside a spring of the given response (none: no animation).
        std::function<void(double seconds, std::optional<double> springResponse)> beginExpansionAnimation;
        std::function<void(bool paused)> setFileTrayOpenPause;
        std::function<void(bool paused)> setExpansionGesturePause;
        std::function<std::optional<QPointF>()> expansionPauseMousePos;
        std::function<void(QPointF)> setExpansionPauseMousePos;
        // Paused, no content position, not magnifying.
        std::function<void()> markPaused;
    };

    struct Handlers {
        std::function<void()> hidePanelAnimated;                 // the shared panel, with its dismissal handler
        std::function<std::optional<QPointF>()> pointerLocation; // screen coordinates
        std::function<void()> onPopoverDismissed;
        std::function<void()> onExpansionChanged;
        std::function<void()> onTransitionEnded;
    };

    static constexpr double expansionAnimationSeconds = 0.3;
    static constexpr double springResponse = 0.28;

    ExpansionStateObserver(Magnification magnification, Handlers handlers)
        : m_magnification(std::move(magnification))
        , m_handlers(std::move(handlers)) {}

    // The shelf went to superExpanded (true) or back to expanded (false).
    void stateChanged(bool superExpanded, double animationSpeed);
    void transitioningChanged(bool isTransitioning);
    void gestureActiveChanged(bool isGestureActive);
    void hasOpenPopoverChanged(bool hasOpenPopover);

private:
    Magnification m_magnification;
    Handlers m_handlers;
};

} // namespace quayline
