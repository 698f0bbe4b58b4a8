#pragma once

#include "dock/DockWorkItem.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include <QPointF>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

namespace quayline {

// What freezes one bar's magnification for a while, and how it comes back: the held pause reasons with their
// timed ends (structural slide, expansion animation, auto-hide slide and the reveal after it, scrolling), panels
// shown over the dock (pausing, or live but frozen while the pointer is in them) and file drags with their short
// grace. While any reason is held the icons rest and the pointer is ignored. Part of the coordinator; main thread.
class MagnificationPauses {
public:
    static constexpr double fileDragUnpauseDelay = 0.15;
    static constexpr double scrollCoalescing = 0.08;
    static constexpr double scrollEndTolerance = 0.02;
    // Slower springs after a pause, so that icons start gently.
    static constexpr double resumeSpeed = 10;

    explicit MagnificationPauses(MagnificationCoordinator& coordinator);

    void pause(const MagnificationCoordinator::PauseReason& reason);
    void resume(const MagnificationCoordinator::PauseReason& reason);

    void beginStructuralSlide(double duration);
    bool isStructuralSlideActive() const { return m_isStructuralSlideActive; }
    void setOnStructuralSlideEnded(std::function<void()> callback) { m_onStructuralSlideEnded = std::move(callback); }
    void beginAutoHideSlide();
    void scheduleRevealSeed(double delay);
    double revealSeedDeadline() const { return m_revealSeedDeadline; }
    void beginExpansionAnimation(double duration);
    // The expansion gesture: paused, with the pointer where the gesture began.
    void beginExpansionGesture();
    const std::optional<QPointF>& expansionPauseMousePos() const { return m_expansionPauseMousePos; }
    void resetToRest();
    void resetHoverTracking();
    bool hasVisualActivity() const;
    void tearDown();

    // Panels over the dock.
    QUuid registerPopover(bool keepsLive);
    void unregisterPopover(const QUuid& id);
    const QSet<QUuid>& frozenLivePopoverIDs() const { return m_frozenLivePopoverIDs; }
    bool frozenLiveHoldActive() const { return m_frozenLiveHoldActive; }
    void setFrozenLiveHoldActive(bool active) { m_frozenLiveHoldActive = active; }

    // File drags over the dock's drop targets.
    void beginFileDrag();
    void endFileDrag();
    void cancelFileDrag();
    int fileDragTargetCount() const { return m_fileDragTargetCount; }
    bool isFileDragPaused() const { return m_isFileDragPaused; }

    // Scrolling of the icon row: paused until `duration` after the last step.
    void pauseForScroll(double duration);
    void setScrollEndedPinnedToEdge(bool pinned) { m_scrollEndedPinnedToEdge = pinned; }
    bool scrollEndedPinnedToEdge() const { return m_scrollEndedPinnedToEdge; }
    double scrollPauseUntil() const { return m_scrollPauseUntil; }
    double scrollEndScheduledUntil() const { return m_scrollEndScheduledUntil; }

private:
    void easeToRestPaused();
    void endStructuralSlide();
    void scheduleScrollEnd();
    void endScrollPause();
    void resyncTracker(bool probeOnly);
    static double derived(double duration);

    MagnificationCoordinator& m_coordinator;
    bool m_isStructuralSlideActive = false;
    DockWorkItem m_structuralSlideWork;
    std::function<void()> m_onStructuralSlideEnded;
    DockWorkItem m_expansionAnimationWork;
    std::optional<QPointF> m_expansionPauseMousePos;
    double m_revealSeedDeadline = 0;
    QSet<QUuid> m_frozenLivePopoverIDs;
    bool m_frozenLiveHoldActive = false;
    int m_fileDragTargetCount = 0;
    bool m_isFileDragPaused = false;
    DockWorkItem m_fileDragUnpauseWork;
    DockWorkItem m_scrollEndTask;
    double m_scrollPauseUntil = 0;
    double m_scrollEndScheduledUntil = 0;
    bool m_scrollEndedPinnedToEdge = false;
};

} // namespace quayline
