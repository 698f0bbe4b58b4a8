#pragma once

#include "dock/DockWorkItem.h"
#include "dock/bar/DockScrollRouter.h"
#include "platform/Scheduler.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace quayline {

class PagedScrollState;

// Scrolling over a paged control moves through its items. While the pointer rests on the control the overlay is
// the dock's scroll handler: every event advances the paged state (`pixelsPerItem` points per item for continuous
// input, one item per wheel step), a new item under the position is previewed, and the item is committed when a
// trackpad gesture ends, when the wheel has rested for `panelDismissDelay`, or when the pointer leaves. Each event
// also stretches the control a little, back to rest 0.15 s after the last one. Main thread.
class PagedScrollOverlay {
public:
    static constexpr double stretchResetDelay = 0.15;

    PagedScrollOverlay(platform::Scheduler& scheduler, PagedScrollState& state, QString owner, double pixelsPerItem,
                       bool usesPagingAxisFallback);
    ~PagedScrollOverlay();

    PagedScrollOverlay(const PagedScrollOverlay&) = delete;
    PagedScrollOverlay& operator=(const PagedScrollOverlay&) = delete;

    // Set by the control before it registers the overlay: registering already reads the count.
    std::function<int()> itemCount = [] { return 0; };
    std::function<int()> currentIndex = [] { return 0; };
    std::function<void()> onActivate;
    std::function<void(double)> onStretch; // 1: at rest
    std::function<void(int)> onPreviewIndex;
    std::function<void(int)> onCommit;

    // Takes the router's overlay with fewer than two items never: the dock keeps its scrolling then. Registering
    // again while registered installs the handler anew.
    void registerWith(DockScrollRouter& router, bool blocksScroll, bool acceptsWheelFallback);
    // Gives the router back (only if the overlay there is still this one's) and commits a paging in progress.
    void unregister();
    // One routed event.
    void handleScrollInput(const ScrollInput& input);
    // Ends the paging on the state's current item.
    void commit();

    bool isRegistered() const { return m_isRegistered; }
    PagedScrollState& state() const { return m_state; }
    const QString& owner() const { return m_owner; }
    double pixelsPerItem() const { return m_pixelsPerItem; }
    bool usesPagingAxisFallback() const { return m_usesPagingAxisFallback; }
    bool isStretchResetPending() const { return m_stretchResetTask.isPending(); }
    bool isIdleCommitPending() const { return m_idleCommitTask.isPending(); }

    // The value an event pages by: the along-dock component, or with the fallback the across-dock one reversed
    // while the along-dock one is below a point.
    static double pagingValue(const ScrollInput& input, bool usesPagingAxisFallback);
    // The feedback stretch of one event, from its across-dock component, within [0.97, 1.03].
    static double stretchFactor(const ScrollInput& input);

private:
    void stretch(double factor);
    void scheduleIdleCommit();

    PagedScrollState& m_state;
    QString m_owner;
    double m_pixelsPerItem;
    bool m_usesPagingAxisFallback;
    QPointer<DockScrollRouter> m_router; // the dock's; it may go first as its window closes
    bool m_isRegistered = false;
    // The router's handler holds only this weakly: an event after the overlay went does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    DockWorkItem m_stretchResetTask;
    DockWorkItem m_idleCommitTask;
};

} // namespace quayline
