#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class PanelTrackingHost;

// The area a panel window has covered since tracking began (screen coordinates, bottom-left origin).
struct PanelFootprintRetainer {
    std::optional<QRectF> capturedFrame;
    bool operator==(const PanelFootprintRetainer&) const = default;
};

class PanelMouseTrackingNSView;

// The values a panel's tracking view is made from: making the view copies them in, updating copies them again
// into the existing view without restarting its tracking.
struct PanelMouseTracker {
    std::optional<QRectF> anchorRect; // screen coordinates, bottom-left origin
    std::function<bool()> isAnchorStillHovered;
    bool retainOriginalFrame = false;
    std::function<void()> onDismiss;

    PanelMouseTrackingNSView* makeView(platform::Platform& platform, QWidget* parent) const;
    void updateView(PanelMouseTrackingNSView& view) const;
};

// An invisible view behind a panel's content. While it is in a shown window it polls the pointer on a timer, keeps
// the host's `mouseIsWithinPanel` current and, once the pointer has been outside the panel, the anchor and the
// child panels for the dismiss delay, runs `onDismiss`. Main thread.
class PanelMouseTrackingNSView : public QWidget {
    Q_OBJECT
public:
    // The anchor counts as inside with this much room around it.
    static constexpr double graceZonePadding = 15;

    PanelMouseTrackingNSView(platform::Platform& platform, QWidget* parent = nullptr);
    ~PanelMouseTrackingNSView() override;

    const PanelMouseTracker& inputs() const { return m_inputs; }
    void setInputs(PanelMouseTracker inputs) { m_inputs = std::move(inputs); }

    // Without a host the view's own window is the panel: it is shown while that window shows, and the within flag
    // is the view's own; drags, child panels and the panel's own validation never hold it.
    void setTrackingHost(PanelTrackingHost* host) { m_host = host; }
    PanelTrackingHost* trackingHost() const { return m_host; }

    bool isTracking() const { return m_pollTimer.has_value(); }
    // 0.05 s when the dismiss delay is below 0.1 s, else 0.1 s; read now.
    static std::chrono::milliseconds pollInterval();
    const PanelFootprintRetainer& footprint() const { return m_footprint; }
    // The polls that found the pointer within, over the view's life.
    int withinPolls() const { return m_withinPolls; }

    // One check now instead of at the next tick (the anchor's hover may have changed).
    void pollNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The within flag of a view without a host.
    class OwnWindowHost;

    void startTracking();
    void stopTracking();
    void checkInitialPointer();
    void pollPointer();
    void scheduleDismissal();
    void scheduleDismissalAfter(std::chrono::nanoseconds delay);
    void confirmDismissal();

    PanelTrackingHost& host() const;
    // The pointer and the panel's window in screen coordinates; no pointer when it cannot be read.
    double primaryScreenHeight() const;
    std::optional<QPointF> pointerLocation(double primaryHeight) const;
    QRectF trackedPanelFrame(double primaryHeight);
    bool isInAnchorZone(const std::optional<QPointF>& point) const;
    bool isPointInChildPanel(const std::optional<QPointF>& point) const;
    bool anchorHovered() const;
    // A file drag holds the panel only while the primary button is down; once it is up the flag goes.
    bool fileDragHolds() const;
    void cancelDismissal();

    platform::Platform& m_platform;
    PanelMouseTracker m_inputs;
    PanelTrackingHost* m_host = nullptr;
    std::unique_ptr<OwnWindowHost> m_ownWindow;
    std::optional<quint64> m_pollTimer;
    std::optional<quint64> m_initialCheck;
    std::optional<quint64> m_dismissalWorkItem;
    PanelFootprintRetainer m_footprint;
    int m_withinPolls = 0;
};

} // namespace quayline
