#pragma once

#include "dock/DockWorkItem.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

namespace quayline {

class MagnificationCoordinator;
class WindowMouseTracker;

// The pointer's road into one bar's magnification: the dock window's tracker hands it every position (entry,
// motion, re-reads of the cursor), and this decides whether the position engages magnification, keeps it or
// starts the exit, through the content rectangle, the entry depth, the edge strip, the overflow of magnified
// icons, the dead zones and the hover spans. It owns the delayed exit check and the periodic cursor check.
// Reading the cursor is a round trip to the window server: it happens on entry, exit, re-syncs and at most
// every 0.25 s while icons are magnified, never per motion. Part of the coordinator; main thread.
class MagnificationPointerInput {
public:
    static constexpr double cursorCheckInterval = 0.25;
    static constexpr double mouseExitDelay = 0.09;
    static constexpr double minimumAxisMovement = 0.5;
    static constexpr double slotChurnQuietTime = 0.6;
    static constexpr double deadZoneEdgeMargin = 0.5;

    explicit MagnificationPointerInput(MagnificationCoordinator& coordinator);

    // A position in the tracker's coordinates (the dock window's, origin top left). With probeOnly the hover
    // and exit bookkeeping follows it but magnification does not.
    void handlePointer(bool probeOnly, QPointF point);
    // The same for a position read from the cursor rather than brought by a motion: it is no motion, and the
    // first motion after it is taken even where it read the cursor.
    void handleCursorRead(bool probeOnly, QPointF point);
    void scheduleMouseExit();
    bool isMouseExitPending() const { return m_mouseExitWork.isPending(); }
    void cancelMouseExit() { m_mouseExitWork.cancel(); }
    bool isOverMagnifiedOverflow(QPointF point, const QRectF& contentRect) const;
    // A step of every frame: at most every 0.25 s while magnified or bouncing, the cursor is read, and a pointer
    // outside the tracker's hit rectangle counts as gone (exits the window system did not report).
    void reconcileCursorIfDue();
    // While the frames have stopped under a pointer that holds icons magnified, the same check runs every 0.25 s
    // on its own, until the frames start again or the pointer is gone.
    void keepCheckingCursorWhileStill();
    bool isCheckingCursorWhileStill() const { return m_stillCursorCheckWork.isPending(); }
    // The cursor in the tracker's coordinates, read from the desktop; none without a tracker in a window.
    std::optional<QPointF> cursorInTracker() const;

    WindowMouseTracker* mouseTracker() const;
    void setMouseTracker(WindowMouseTracker* tracker);

    bool hoverEnteredFromContent() const { return m_hoverEnteredFromContent; }
    void setHoverEnteredFromContent(bool entered) { m_hoverEnteredFromContent = entered; }
    bool wasOutsideViewport() const { return m_wasOutsideViewport; }
    void setWasOutsideViewport(bool outside) { m_wasOutsideViewport = outside; }
    // Whether a pointer motion came while magnification was paused, since this was last asked.
    bool takeMotionWhilePaused() { return std::exchange(m_motionWhilePaused, false); }
    double lastInputPosition() const { return m_lastInputPosition; }
    void setLastInputPosition(double position) {
        m_lastInputPosition = position;
        m_lastInputWasCursorRead = false;
    }
    // Set by the dock container while the file tray is open.
    bool edgeZoneDisabled() const { return m_edgeZoneDisabled; }
    void setEdgeZoneDisabled(bool disabled) { m_edgeZoneDisabled = disabled; }
    // Monotonic seconds before which the hover spans are not tested (after a content reset).
    double deadZoneSuppressedUntil() const { return m_deadZoneSuppressedUntil; }
    void setDeadZoneSuppressedUntil(double until) { m_deadZoneSuppressedUntil = until; }
    double lastCursorReconcileTime() const { return m_lastCursorReconcileTime; }
    // How often the check has read the cursor, against the pointer reads it has to answer for.
    int cursorCheckReads() const { return m_cursorCheckReads; }

    // Where icons magnified or bounced now show, in the dock window's coordinates: what a window without
    // translucency must draw beyond its bar. Icons at rest are left out.
    std::vector<QRectF> displayedIconRects() const;

    // The derived values of the filters, for the coordinator's other parts.
    QRectF contentRect() const;
    double overflowHeight() const;
    bool isLive() const;
    double endTolerance() const;
    double axisPosition(QPointF point) const;
    double leadingDeadZoneEdge(double start) const;

private:
    void handlePosition(bool probeOnly, QPointF point, bool cursorRead);
    void exitCheck();
    // Whether the cursor could be read.
    bool reconcileCursor(double now);
    bool isFollowing() const;
    bool isInHoverSpan(double position, double tolerance) const;
    bool isOverAccessorySpan(double position) const;
    bool isOverHiddenContent(double position) const;
    // How far a slot's displayed icon reaches either side of its centre at scale `scale`.
    double displayedHalfExtent(int slotIndex, double scale) const;

    MagnificationCoordinator& m_coordinator;
    QPointer<WindowMouseTracker> m_mouseTracker;
    bool m_hoverEnteredFromContent = false;
    bool m_wasOutsideViewport = false;
    bool m_motionWhilePaused = false;
    double m_lastInputPosition;
    bool m_lastInputWasCursorRead = false;
    bool m_edgeZoneDisabled = false;
    double m_deadZoneSuppressedUntil = 0;
    double m_lastCursorReconcileTime = 0;
    int m_cursorCheckReads = 0;
    DockWorkItem m_mouseExitWork;
    DockWorkItem m_stillCursorCheckWork;
};

} // namespace quayline
