#pragma once

#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/WidgetStackDeckHint.h"
#include "widgets/framework/WidgetAutoReturnTimer.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class PagedScrollState;
class WidgetStackView;

namespace sdk {
class WidgetScrollHandling;
}

// What changes the active widget of a stack tile: scrolling over it pages a stack of several widgets, turns the
// volume over a lone now-playing widget or goes to a lone marketplace widget that scrolls itself; every change goes
// through selectWidget, which records the direction for the deck; and a stack with a primary widget returns to it
// when shown and a while after the user paged away. One per tile, main thread.
class WidgetStackScrolling {
public:
    enum class Handler { none, volume, widget, paging };

    explicit WidgetStackScrolling(WidgetStackView& view);
    ~WidgetStackScrolling();

    // The owner of the tile's overlay in the scroll router.
    QString overlayOwner() const;

    void beginHoverScroll();
    void endHoverScroll();
    Handler installedHandler() const { return m_installed; }

    bool handleVolumeScroll(const ScrollInput& input);
    bool handleWidgetScroll(const ScrollInput& input);
    bool handlePagingScroll(const ScrollInput& input, int visibleCount);

    // The only writer of the stack's active index. `derive`: the direction is the shortest way round.
    void selectWidget(int index, bool animated, int direction, bool derive);
    void handleAppear();
    void returnToPrimary();
    void handleActiveIndexChange();

    // +1 or -1 from `from` to `to` among `count`, the shorter way round (ties go up when `from` < `to`); none
    // when nothing changes.
    static std::optional<int> shortestWay(int from, int to, int count);

    int pageTransitionDirection() const { return m_pageTransitionDirection; }
    std::optional<int> lastScrollDirection() const { return m_lastScrollDirection; }
    PagedScrollState& scrollState() const { return *m_scrollState; }
    WidgetStackDeckHint& deckHint() const { return *m_hint; }
    WidgetAutoReturnTimer& autoReturnTimer() const { return *m_autoReturn; }
    bool holdsScrollingWidget() const { return m_scrollHandlingProvider.has_value(); }

    // Turns the volume for a scroll over a lone now-playing widget, true when it changed; unset: the shared
    // volume controller. `endVolumeScroll` hides the volume display.
    std::function<bool(bool trackpad, double delta)> volumeScroll;
    std::function<void()> endVolumeScroll;
    // Called first by every handler that takes scrolling, so that a scroll never leads to the hover panel.
    std::function<void()> scrollTaken;
    // A lone marketplace widget's scroll handling; unset: the shared marketplace's.
    std::function<sdk::WidgetScrollHandling*(const QString& typeId)> scrollHandling;

private:
    sdk::WidgetScrollHandling* handlingFor(const QString& typeId) const;
    void releaseWidgetScroll();
    bool panelOpen() const;
    void hidePanel() const;
    void selectFromScroll(int index);

    WidgetStackView& m_view;
    std::unique_ptr<PagedScrollState> m_scrollState;
    std::unique_ptr<WidgetStackDeckHint> m_hint;
    std::unique_ptr<WidgetAutoReturnTimer> m_autoReturn;
    std::optional<int> m_lastScrollDirection;
    int m_pageTransitionDirection = 1;
    // The type id of the widget whose provider takes the scrolling now.
    std::optional<QString> m_scrollHandlingProvider;
    Handler m_installed = Handler::none;
    QPointer<DockScrollRouter> m_router;
    QString m_installedOwner;
};

} // namespace quayline
