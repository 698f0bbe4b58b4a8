#pragma once

#include "panelhost/FloatingWindowTracker.h"
#include "settings/store/DockPosition.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class DockWorkItem;
class MagnificationCoordinator;

// The content view of every dock window: it knows where the pointer counts as over the dock. Its coordinates
// are the window's (origin top left, y down). The dock container sets the regions and attaches the bar's
// magnification coordinator; the dock window reads the hit rectangle, shapes its input from it and feeds the
// tracker the pointer. Entering and leaving the hit rectangle reach the coordinator as entry and exit (each
// reads the cursor once), moves in between as motion; the cursor is read again after a space change. Main
// thread.
class WindowMouseTracker : public FloatingWindowTracker {
    Q_OBJECT
    Q_PROPERTY(QRectF hitRect READ hitRect NOTIFY hitRectChanged)
    Q_PROPERTY(bool restrictsHitTestToRect READ restrictsHitTestToRect WRITE setRestrictsHitTestToRect NOTIFY
                   restrictsHitTestToRectChanged)
public:
    static constexpr double spaceSettleDelay = 0.7;

    explicit WindowMouseTracker(QWidget* parent = nullptr);
    ~WindowMouseTracker() override;

    // Links the coordinator (weakly) and makes it point back here; the previous one forgets this tracker.
    void attach(MagnificationCoordinator* coordinator);
    MagnificationCoordinator* coordinator() const;

    QRectF edgeGuardRect() const { return m_edgeGuardRect; }
    void setEdgeGuardRect(const QRectF& rect);
    QRectF baseHitRect() const { return m_baseHitRect; }
    // An empty rectangle also ends a latched hover, silently.
    void setBaseHitRect(const QRectF& rect);
    // How far magnified icons reach past the base rectangle towards the middle of the screen.
    double magnificationOverflow() const { return m_magnificationOverflow; }
    void setMagnificationOverflow(double overflow);
    // Icons are magnified now: the hit rectangle takes in the overflow towards the middle of the screen, and the
    // hit extensions what the magnified end icons cover past its ends (the stretched background's part there
    // counts whenever it is drawn).
    bool magnificationActive() const { return m_magnificationActive; }
    void setMagnificationActive(bool active);
    // Where the bar's background is drawn while it stretches with the magnified row, its shape row by row (none
    // while it rests): what of it lies past the hit rectangle's ends joins the hit extensions.
    const QList<QRectF>& drawnBackground() const { return m_drawnBackground; }
    void setDrawnBackground(const QList<QRectF>& rows);
    QRectF dockContentRect() const { return m_dockContentRect; }
    void setDockContentRect(const QRectF& rect) { m_dockContentRect = rect; }
    DockPosition dockPosition() const { return m_dockPosition; }
    void setDockPosition(DockPosition position);
    bool remapEdgeClicks() const override { return m_remapEdgeClicks; }
    void setRemapEdgeClicks(bool on) { m_remapEdgeClicks = on; }
    bool restrictsHitTestToRect() const override { return m_restrictsHitTestToRect; }
    void setRestrictsHitTestToRect(bool on);
    std::function<void(bool hovered)> onHoverChange;
    // Whether the bar draws something at a point off the content (a magnified face): a press there is taken as it is.
    std::function<bool(QPointF point)> barDrawsAt;

    QRectF hitRect() const override { return m_hitRect; }
    QList<QRectF> hitExtensions() const override { return m_drawnPastEnds; }
    // The hit rectangle, or the tracker's bounds while it is empty.
    QRectF effectiveHitRect() const;
    bool hoverLatched() const { return m_hoverLatched; }

    // Where the views take a point over magnified icons (see MagnificationCoordinator::unmagnifiedPoint); none
    // unless icons are magnified and the dock has content.
    std::optional<QPointF> unmagnifiedPoint(QPointF point) const override;
    // Presses in the strip between the dock content and the screen edge land on the content; a press over magnified
    // icons lands where the views take it.
    std::optional<QPointF> edgeClickTarget(QPointF point) const override;

    // From the dock window, in the tracker's coordinates: a move (entering, moving in, or leaving the hit
    // rectangle), and the pointer leaving the window.
    void pointerMoved(QPointF point) override;
    void pointerExited(std::optional<QPointF> point = std::nullopt) override;

    // The pointer is no longer over the dock (also from the coordinator's periodic check).
    void handlePointerLeft();
    // Reads the cursor once: outside the hit rectangle the pointer is gone; inside, with `resync`, the coordinator
    // takes it (bookkeeping only). False where the cursor cannot be read.
    bool reconcileWithCursor(bool resync = true);
    // Re-reads the cursor and hands it to the coordinator; probeOnly only updates its bookkeeping. Both hand the
    // cursor on as a read, never as a motion.
    void resyncWithCursor(bool probeOnly);

Q_SIGNALS:
    void edgeGuardRectChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateHitRect();
    // The parts of what is drawn (faces, the rows of the background's shape) that lie past the hit rectangle's ends
    // along the dock, within the tracker.
    QList<QRectF> partsPastEnds(const QRectF& hit, const std::vector<QRectF>& drawn) const;
    // In the hit area (the tracker's bounds while the hit rectangle is empty).
    bool inHitArea(QPointF point) const;
    void mouseEntered(QPointF eventPoint);
    void mouseExited(QPointF eventPoint);
    std::optional<QPointF> cursor() const;
    void resetWindowHitCache();
    void forgetWindowHitRect();
    void subscribeToSpaceChanges();
    void spaceChanged();

    QPointer<MagnificationCoordinator> m_coordinator;
    QMetaObject::Connection m_displayedIconsConnection;
    QRectF m_edgeGuardRect;
    QRectF m_baseHitRect;
    double m_magnificationOverflow = 0;
    bool m_magnificationActive = false;
    QRectF m_dockContentRect;
    QList<QRectF> m_drawnBackground;
    DockPosition m_dockPosition = DockPosition::bottom;
    bool m_remapEdgeClicks = false;
    bool m_restrictsHitTestToRect = true;
    QRectF m_hitRect;
    QList<QRectF> m_drawnPastEnds;
    bool m_hoverLatched = false;
    // The pointer is within the effective hit rectangle, as far as the dock window has told.
    bool m_pointerInside = false;
    QPointF m_lastPoint;
    QMetaObject::Connection m_spaceChangeSubscription;
    std::unique_ptr<DockWorkItem> m_spaceSettleReconcileWork;
};

} // namespace quayline
