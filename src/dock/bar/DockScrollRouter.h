#pragma once

#include "dock/bar/DockScrollEdges.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWheelEvent;

namespace platform {
class Clock;
}

namespace quayline {

// Gesture and momentum phases of a scroll event (bit values as the input system reports them).
enum class ScrollPhase : int {
    none = 0,
    began = 1,
    stationary = 2,
    changed = 4,
    ended = 8,
    cancelled = 16,
    mayBegin = 32
};

// One scroll event as the dock sees it. Deltas are precise (points; a wheel notch is about one line of 1),
// positive for a wheel turned away from the user or a finger moving up or left, before any inversion.
struct ScrollEvent {
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    bool isDirectionInvertedFromDevice = false;
    ScrollPhase phase = ScrollPhase::none;
    ScrollPhase momentumPhase = ScrollPhase::none;
    // In the event's window, origin at the bottom left; nothing when the event has no window.
    QPointF locationInWindow;
    std::optional<double> windowHeight;

    // A wheel event of a widget in a window of the given height (Qt's origin is the top left).
    static ScrollEvent fromWheelEvent(const QWheelEvent& event, std::optional<double> windowHeight);
};

// A routed scroll event.
struct ScrollInput {
    enum class Device { fluidGesture, wheel };

    Device device = Device::wheel;
    double delta = 0;        // across the dock, positive away from the screen edge
    double lateralDelta = 0; // along the dock
    ScrollPhase phase = ScrollPhase::none;
    ScrollPhase momentumPhase = ScrollPhase::none;
    ScrollEvent rawEvent;

    static double crossDelta(const ScrollEvent& event, DockPosition position);
    static double lateralDeltaOf(const ScrollEvent& event, DockPosition position);
};

// One display's routing of scroll input between an installed overlay, the icon row's own scrolling and the
// dock's fallback (the shelf). Main thread only.
class DockScrollRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString overlayOwner READ overlayOwner WRITE setOverlayOwner NOTIFY overlayOwnerChanged)
    Q_PROPERTY(bool overlayBlocksScroll READ overlayBlocksScroll WRITE setOverlayBlocksScroll NOTIFY
                   overlayBlocksScrollChanged)
    Q_PROPERTY(bool overlayAcceptsWheelFallback READ overlayAcceptsWheelFallback WRITE setOverlayAcceptsWheelFallback
                   NOTIFY overlayAcceptsWheelFallbackChanged)
public:
    using OverlayHandler = std::function<void(const ScrollInput& input)>;
    using SelectiveOverlayHandler = std::function<bool(const ScrollInput& input)>; // false: declined
    using Fallback = std::function<void(const ScrollInput& input)>;

    explicit DockScrollRouter(const platform::Clock& clock, QObject* parent = nullptr);

    // True when the event was consumed (the tracker swallows it).
    bool route(const ScrollEvent& event, DockPosition position, const Fallback& fallback);
    // Clears the overlay when it belongs to the owner (any overlay without one); true when a handler was
    // installed.
    bool clearOverlay(const std::optional<QString>& owner);

    const OverlayHandler& overlayHandler() const { return m_overlayHandler; }
    void setOverlayHandler(OverlayHandler handler);
    const SelectiveOverlayHandler& selectiveOverlayHandler() const { return m_selectiveOverlayHandler; }
    void setSelectiveOverlayHandler(SelectiveOverlayHandler handler);
    bool hasOverlay() const { return m_overlayHandler || m_selectiveOverlayHandler; }
    // Empty: none.
    QString overlayOwner() const { return m_overlayOwner.value_or(QString()); }
    const std::optional<QString>& overlayOwnerIfAny() const { return m_overlayOwner; }
    void setOverlayOwner(const QString& owner);
    void setOverlayOwner(std::optional<QString> owner);
    bool overlayBlocksScroll() const { return m_overlayBlocksScroll; }
    void setOverlayBlocksScroll(bool blocks);
    bool overlayAcceptsWheelFallback() const { return m_overlayAcceptsWheelFallback; }
    void setOverlayAcceptsWheelFallback(bool accepts);

    // Written by the dock bar: the icon row's visible area in the dock window (origin top left) and edges.
    QRectF iconRowViewportFrame;
    DockScrollEdges iconRowScrollEdges;
    double lastIconRowWheelPassthrough = 0; // media time, seconds

Q_SIGNALS:
    void overlayHandlerChanged();
    void selectiveOverlayHandlerChanged();
    void overlayOwnerChanged();
    void overlayBlocksScrollChanged(bool blocks);
    void overlayAcceptsWheelFallbackChanged(bool accepts);

private:
    bool routeVerticalWheel(const ScrollEvent& event, const Fallback& fallback);
    bool iconRowTakesWheelStep(const ScrollEvent& event) const;
    double mediaNow() const;

    const platform::Clock& m_clock;
    OverlayHandler m_overlayHandler;
    SelectiveOverlayHandler m_selectiveOverlayHandler;
    std::optional<QString> m_overlayOwner;
    bool m_overlayBlocksScroll = false;
    bool m_overlayAcceptsWheelFallback = false;
};

} // namespace quayline
