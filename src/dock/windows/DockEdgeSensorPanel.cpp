/*
 * Holds an undrawn top-level window over a screen rectangle and turns sampled pointer positions
 * into enter and leave callbacks. Showing the window starts a chain of one-shot timers: a poll
 * compares the pointer with the window's geometry, hands the answer to setInside, which calls back
 * on a change alone, and books the next poll. Hiding or destroying the window cancels the pending
 * one.
 */
#include "dock/windows/DockEdgeSensorPanel.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <QPointer>

#include <cmath>

namespace quayline {

DockEdgeSensorPanel::DockEdgeSensorPanel(platform::Platform& platform, const QRectF& contentRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_platform(platform) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    const bool translucent = platform.overlayLayer().queryCompositingManager();
    if (translucent) setAttribute(Qt::WA_TranslucentBackground);
    setFrame(contentRect);
    // Creates the native window before the first show, so the overlay layer has a handle to work
    // on.
    winId();
    const auto window = platform::WindowId(winId());
    platform.overlayLayer().prepareDockWindow(window);
    // An input window would take the clicks meant for the window beneath.
    platform.overlayLayer().setInputRegion(window, QList<QRect>());
    // Nothing of the strip is ever drawn.
    if (!translucent) {
        platform.overlayLayer().setBoundingRegion(window, QList<QRect>());
        return;
    }
    // A clear strip comes out black once its compositor stops: it is cut away then, and whole again when one
    // starts.
    connect(&platform.overlayLayer(), &platform::OverlayLayer::compositingManagerChanged, this,
            [this, window](bool running) {
                using Rects = std::optional<QList<QRect>>;
                m_platform.overlayLayer().setBoundingRegion(window, running ? Rects() : Rects(QList<QRect>()));
            });
}

DockEdgeSensorPanel::~DockEdgeSensorPanel() {
    cancelPoll();
}

void DockEdgeSensorPanel::setFrame(const QRectF& frame) {
    setGeometry(paneforge::ScreenCoordinates::flip(m_platform.displays(), frame).toAlignedRect());
}

void DockEdgeSensorPanel::orderFrontRegardless() {
    if (!isVisible()) show();
    raise();
}

void DockEdgeSensorPanel::orderOut() {
    hide();
}

void DockEdgeSensorPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    schedulePoll();
}

void DockEdgeSensorPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    cancelPoll();
    // Cleared without calling onEdgeExited; a pointer still there at the next show is reported as
    // a new entry.
    m_inside = false;
}

void DockEdgeSensorPanel::setInside(bool inside) {
    if (inside == m_inside) return;
    m_inside = inside;
    // A callback may delete the panel.
    const std::function<void()> callback = inside ? onEdgeEntered : onEdgeExited;
    // The local copy keeps the function alive while it runs, and no member is touched after it.
    if (callback) callback();
}

void DockEdgeSensorPanel::schedulePoll() {
    cancelPoll();
    QPointer<DockEdgeSensorPanel> self(this);
    m_poll = m_platform.scheduler().scheduleAfter(pollInterval, [self] {
        if (!self) return;
        // The token is spent once the timer has fired, so cancelPoll must not pass it on.
        self->m_poll.reset();
        self->poll();
    });
}

void DockEdgeSensorPanel::cancelPoll() {
    if (m_poll) m_platform.scheduler().cancel(*m_poll);
    m_poll.reset();
}

void DockEdgeSensorPanel::poll() {
    if (!isVisible()) return;
    QPointer<DockEdgeSensorPanel> self(this);
    // Without a position the last state stays. Floor puts -0.5 in pixel -1, where truncation would
    // give 0.
    if (const std::optional<QPointF> pointer = m_platform.input().pointerPosition())
        setInside(geometry().contains(QPoint(int(std::floor(pointer->x())), int(std::floor(pointer->y())))));
    // The callback may have deleted or hidden the panel; either ends the chain.
    if (self && isVisible()) schedulePoll();
}

} // namespace quayline
