#pragma once

#include "dock/bar/DockScrollRouter.h"
#include "platform/Scheduler.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

class PagedScrollState;

// Scrolling over a paged control moves through its items: it takes the dock's scroll overlay while the
// control has more than one item and is engaged (hovered) or a gesture it began still runs, starts the paging state
// from the live count and index on the first event of a gesture, feeds it `pixelsPerItem` points per item, previews
// each new index and commits the settled one when the gesture ends (for a wheel, after a pause without events).
class PagedScrollOverlay {
public:
    struct Inputs {
        PagedScrollState* state = nullptr;
        QString owner;
        double pixelsPerItem = 35;
        bool usesPagingAxisFallback = false; // a wheel's lateral turn counts when it has no cross delta
        bool isEngaged = true;               // the control is hovered: scrolling over the dock is its own
        int liveItemCount = 0;
        int liveCurrentIndex = 0;
        std::function<void()> onActivate;
        std::function<void(int)> onPreview;
        std::function<void(int)> onCommit;
    };

    PagedScrollOverlay(DockScrollRouter& router, platform::Scheduler& scheduler, Inputs inputs);
    ~PagedScrollOverlay();

    PagedScrollOverlay(const PagedScrollOverlay&) = delete;
    PagedScrollOverlay& operator=(const PagedScrollOverlay&) = delete;

    void setInputs(Inputs inputs);
    bool isRegistered() const;
    // From a gesture's first event to its end (for a wheel, the pause that ends it).
    bool isInGesture() const { return m_inGesture; }
    // The pager was moved from outside a running gesture: the gesture previews on from its new item.
    void followPager();
    // One routed event; what the router's overlay handler calls.
    void handle(const ScrollInput& input);

private:
    void registerOrClear();
    void end();

    QPointer<DockScrollRouter> m_router; // the dock's; it may go first as its window closes
    platform::Scheduler& m_scheduler;
    Inputs m_inputs;
    bool m_inGesture = false;
    int m_previewed = 0;
    std::optional<platform::Scheduler::Token> m_wheelEnd;
};

} // namespace quayline
