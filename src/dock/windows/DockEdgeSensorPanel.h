#pragma once

#include "platform/Scheduler.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// An invisible strip along a screen edge that tells when the pointer enters and leaves it. It takes no pointer
// input, so clicks on the edge reach the window beneath (a full-screen one, mostly); while it is shown it reads the
// pointer 30 times a second instead, and hidden it costs nothing. Position, size and lifetime are the caller's: set
// the callbacks, order it front, and delete it to remove it. Main thread.
class DockEdgeSensorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::nanoseconds pollInterval{33'333'333};

    // The content rectangle is in screen coordinates (bottom-left origin). Not shown yet.
    DockEdgeSensorPanel(platform::Platform& platform, const QRectF& contentRect);
    ~DockEdgeSensorPanel() override;

    std::function<void()> onEdgeEntered;
    std::function<void()> onEdgeExited;

    bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }

    void orderFrontRegardless();
    void orderOut();
    // Screen coordinates (bottom-left origin).
    void setFrame(const QRectF& frame);
    bool isPointerInside() const { return m_inside; }
    bool isArmed() const { return m_poll.has_value(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setInside(bool inside);
    void schedulePoll();
    void cancelPoll();
    void poll();

    platform::Platform& m_platform;
    bool m_inside = false;
    std::optional<platform::Scheduler::Token> m_poll;
};

} // namespace quayline
