#pragma once

#include "paneforge/WindowOverlaySpace.h"
#include "platform/Appearance.h"
#include "platform/Scheduler.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <optional>

class QMouseEvent;

namespace platform {
class Platform;
}

namespace quayline {

class FloatingWindowTracker;

// Colour helpers of the dock and panel windows. A positive amount moves the colour toward the grey of its
// brightest channel, a negative one saturates it; opacity stays. An invalid colour comes back unchanged.
QColor adjustedSaturation(const QColor& color, double amount);

// The window of every dock bar and the base of the floating panel windows: borderless, never focused, on
// every desktop above ordinary windows, in the overlay space whenever it is shown. Pointer input passes
// through everywhere outside the content tracker's hit rectangle. It rewrites mouse events before its views
// see them: inside the dock at most 30 pointer moves a second get through (the last of a burst when its interval
// ends), the pointer's arrival counts as a move, moves outside the dock only once,
// and presses in the strip between the dock content and the screen edge land on the content. Without a
// compositing manager it draws opaque and cuts itself to its content shape. Main thread.
class FloatingNSWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double superSendInterval = 1.0 / 30.0;

    // A dock bar's window, or a panel's: an override-redirect pop-up at its rank of the overlay order (see
    // OverlayLayer), mapped only once it has a frame of at least 1 x 1 point.
    enum class Role { dock, panel };

    // The content rectangle is in screen coordinates (bottom-left origin).
    FloatingNSWindow(platform::Platform& platform, const QRectF& contentRect, QWidget* parent = nullptr,
                     Role role = Role::dock, int rank = 0);
    ~FloatingNSWindow() override;

    Role role() const { return m_role; }
    virtual bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }

    // Screen coordinates (bottom-left origin). A panel's frame below 1 x 1 point is kept here only: the window is
    // not mapped with it (an X window has at least one pixel, black without a compositing manager).
    QRectF frame() const;
    void setFrame(const QRectF& frame, bool display);

    // The content view (a tracker for dock windows) fills the window; the window owns it.
    QWidget* contentView() const { return m_contentView; }
    void setContentView(QWidget* view);
    // Gives up the content view without deleting it (still its child); the caller disposes of it.
    QWidget* releaseContentView();

    virtual paneforge::WindowOverlaySpace* overlaySpace() const { return m_overlaySpace; }
    // Stores the space; a visible window joins it at once. None leaves the window where it is.
    virtual void setOverlaySpace(paneforge::WindowOverlaySpace* space);

    enum class OrderingMode { above, below, out };
    void orderFrontRegardless();
    void orderFront() { orderFrontRegardless(); }
    void makeKeyAndOrderFront() { orderFrontRegardless(); }
    void orderOut() { orderWindow(OrderingMode::out); }
    // Ordered front, also while a panel still waits for its first real frame (shown, yet not on the screen).
    bool isOrderedFront() const { return isVisible() || m_frontWithFrame; }
    bool isOnScreen() const { return isVisible() && !m_frontWithFrame; }
    void orderWindow(OrderingMode mode);

    // Whether its clear pixels show what lies beneath: it was made and still is under a compositing manager.
    bool isTranslucent() const { return m_translucent; }
    // The part of the window that is drawn when no compositing manager runs (window coordinates); none: the
    // tracker's hit rectangle.
    void setContentShape(const std::optional<QRegion>& shape);
    // Parts that always take input and are drawn, even while the dock is away (window coordinates): the
    // strips at the screen edge that call the dock back.
    void setRevealRegion(const QRegion& region);
    // Over a full-screen window the dock must stay on top (see OverlayLayer::setCoversFullScreen).
    void setCoversFullScreen(bool covers);
    bool coversFullScreen() const { return m_coversFullScreen; }
    // The pointer passes through the whole window to what lies beneath (an empty input shape).
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    // Hidden: the content view is hidden and the window neither draws nor takes input.
    void setContentHidden(bool hidden);
    bool isContentHidden() const { return m_contentHidden; }

    // Pointer state, read by the tracker and tests.
    QRectF windowHitRect() const { return m_windowHitRect; }
    bool mouseInHitRect() const { return m_mouseInHitRect; }
    std::optional<QPointF> pressRemapOffset() const { return m_pressRemapOffset; }
    bool hasTracker() const { return m_hasTracker; }
    // The tracker forgets the cached hit rectangle when its tracking changes or the pointer leaves.
    void resetHitCache();
    // Only the cached rectangle, when the tracker is laid out anew under a pointer that has not left: the move that
    // takes the pointer out still gets through as the one that leaves the dock.
    void forgetHitRect() { m_windowHitRect = QRectF(); }

Q_SIGNALS:
    void translucentChanged(bool translucent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Recomputes the cached hit rectangle when the tracker's size or hit rectangle changed.
    virtual void trackerHitHeight(FloatingWindowTracker& tracker);
    // A replacement for a press, release or drag near the dock edge; none to deliver the event as it is.
    virtual std::optional<QPointF> remapMouseEvent(const QMouseEvent& event);

private:
    FloatingWindowTracker* tracker();
    // `held`: a move held back before, sent at the end of its interval.
    bool handlePointerMove(QMouseEvent& event, bool held = false);
    // A move inside the dock that came too soon after the last one sent: sent after `wait` seconds unless another
    // is sent first or the pointer leaves.
    void holdMove(const QMouseEvent& event, double wait);
    void dropHeldMove();
    // The last move again, when the magnified content under a pointer at rest has moved: the views may now find
    // another part of it there.
    void replayPointer();
    // Inside the window, yet outside it once rounded to whole logical pixels.
    bool roundsOutside(QPointF windowPoint) const;
    bool deliver(QMouseEvent& event);
    bool sendCopy(const QMouseEvent& event, QPointF windowPoint);
    // Filters a copy of `mouse` at these points in its place (always taken).
    bool filterInPlaceOf(QObject* watched, const QMouseEvent& mouse, QPointF windowPoint, QPointF globalPoint);
    double now() const;
    void updateShapes();
    // A move asked of the server from this origin, and the server's report of where the window went.
    void expectMove(const QPoint& from);
    void confirmMove();
    void setTranslucent(bool translucent);

    platform::Platform& m_platform;
    Role m_role = Role::dock;
    bool m_countedShown = false; // among the shown panels that hold off a trim of freed memory
    QPointer<FloatingWindowTracker> m_cachedTracker;
    QPointer<QWidget> m_contentView;
    QPointF m_lastWindowPoint;
    QRectF m_windowHitRect;
    double m_lastTrackerHeight = 0;
    QRectF m_lastTrackerHitRect;
    bool m_mouseInHitRect = false;
    std::optional<QPointF> m_pressRemapOffset;
    double m_lastSuperSendTime = 0;
    bool m_hasTracker = false;
    QPointer<paneforge::WindowOverlaySpace> m_overlaySpace;
    bool m_translucentPixels = false; // made with a fourth byte that blends
    bool m_translucent = false;
    bool m_coversFullScreen = false;
    bool m_forwarding = false;
    bool m_contentHidden = false;
    bool m_ignoresMouseEvents = false;
    std::optional<QRegion> m_contentShape;
    QRegion m_revealRegion;
    // What was last handed to the desktop; each is set only when it changes.
    std::optional<std::optional<QList<QRect>>> m_appliedInput;
    std::optional<std::optional<QList<QRect>>> m_appliedBounding;
    // Origins the window had before moves that the server has not reported yet (a window manager's to make).
    QList<QPoint> m_unconfirmedOrigins;
    std::optional<platform::Scheduler::Token> m_moveWatch;
    struct HeldMove {
        QPointF position;
        QPointF globalPosition;
        Qt::KeyboardModifiers modifiers;
    };
    std::optional<HeldMove> m_heldMove;
    std::optional<HeldMove> m_lastMove;
    std::optional<platform::Scheduler::Token> m_heldMoveWork;
    std::optional<QRectF> m_emptyFrame; // a panel's frame below 1 x 1 point
    bool m_frontWithFrame = false;      // ordered front while its frame was empty: mapped with the first real one
};

} // namespace quayline
