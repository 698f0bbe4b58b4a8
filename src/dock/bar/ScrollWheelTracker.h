#pragma once

#include "dock/bar/DockScrollRouter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

// Picks from the application's scroll events those that belong to a dock: a gesture that starts across the
// dock (claimed with its momentum) or a wheel step across it, in the window of the anchoring widget. Each
// picked event goes to `onScroll`, and is swallowed when that returns true; everything else goes on to the
// widget under the pointer. Main thread only.
class ScrollWheelTracker : public QObject {
    Q_OBJECT
public:
    using OnScroll = std::function<bool(const ScrollEvent& event)>;

    // Watches the application's wheel events from now until destruction.
    explicit ScrollWheelTracker(QWidget* view, QObject* parent = nullptr);
    ~ScrollWheelTracker() override;

    void update(DockPosition position, bool routesVerticalWheelFallback, OnScroll onScroll);

    // The decision for one event; `sameWindow` tells whether it arrived in the view's window.
    bool handle(const ScrollEvent& event, bool sameWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool deliver(const ScrollEvent& event);
    bool isAcrossDock(const ScrollEvent& event) const;

    OnScroll m_onScroll;
    DockPosition m_position = DockPosition::bottom;
    bool m_routesVerticalWheelFallback = false;
    QPointer<QWidget> m_view;
    std::optional<bool> m_gestureOwned;
    bool m_ownedGestureEnded = false;
};

} // namespace quayline
