/*
 * Checks the shelf's page indicator against a fake pager and a scroll router on a virtual clock.
 * The view reads the pages and the active index through the pager's callbacks. Hovering puts the
 * control's overlay handler into the router, wheel input given to that handler ends in select, and
 * a click ends in advance. Both callbacks change the fake and refresh the view, so a test can
 * compare what the pager was told with what the control displays.
 */
#include "panels/shelf/ShelfPageIndicatorView.h"

#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A pager as the shelf's: select makes a page active at once; advance wraps.
struct FakePager {
    std::vector<FooterZonePageKind> pages{FooterZonePageKind::fileTray, FooterZonePageKind::widgets};
    int active = 0;
    std::vector<int> selects;
    int advances = 0;
    // Null until a test sets it, since the view is built from the pager and so comes later. While
    // it is null the callbacks change the page but refresh nothing.
    ShelfPageIndicatorView* view = nullptr;

    // The callbacks capture this, so the FakePager must stay in place and outlive the view that
    // holds them.
    ShelfPageIndicatorView::Pager pager() {
        return {[this] { return pages; }, [this] { return active; },
                [this](int index) {
                    selects.push_back(index);
                    // A repeated select is recorded but changes nothing, which leaves the commit
                    // after a preview visible in selects.
                    if (index == active) return;
                    active = index;
                    if (view) view->refresh();
                },
                [this] {
                    ++advances;
                    active = (active + 1) % int(pages.size());
                    if (view) view->refresh();
                }};
    }
};

class ShelfPageIndicatorTest : public ::testing::Test {
protected:
    ShelfPageIndicatorView::Inputs inputs() {
        ShelfPageIndicatorView::Inputs in;
        in.pager = pages.pager();
        in.scrollRouter = &router;
        return in;
    }
    // The pause after the enter event gives the overlay time to register with the router; the
    // scrolling test reads the router's overlay handler straight afterwards.
    void hover(ShelfPageIndicatorView& view) {
        DockPointerEvent enter;
        enter.kind = DockPointerEvent::Kind::enter;
        view.control().pointerEvent(enter);
        desktop.advance(100ms);
    }
    // The sideways delta comes first and the vertical one second, so wheel(0, -1) is purely
    // vertical.
    static ScrollInput wheel(double lateral, double cross) {
        ScrollInput in;
        in.device = ScrollInput::Device::wheel;
        in.lateralDelta = lateral;
        in.delta = cross;
        return in;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    DockScrollRouter router{desktop.platform().clock()};
    FakePager pages;
};

TEST_F(ShelfPageIndicatorTest, has_one_item_per_page_and_counts_the_pages_live) {
    ShelfPageIndicatorView view(desktop.platform(), inputs());
    pages.view = &view;
    const PagedDockControl::Inputs& in = view.control().inputs();
    ASSERT_EQ(in.items.size(), 2u);
    EXPECT_EQ(in.items[0].id, QStringLiteral("fileTray"));
    EXPECT_EQ(in.items[1].id, QStringLiteral("widgets"));
    EXPECT_EQ(in.items[1].name, QStringLiteral("Widgets"));
    EXPECT_EQ(in.iconId, QStringLiteral("shelfPageIndicator"));
    EXPECT_EQ(in.liveItemCount(), 2);
    EXPECT_EQ(view.control().scrollOverlay().owner(), QStringLiteral("footerZoneScroll"));
    EXPECT_DOUBLE_EQ(view.control().scrollOverlay().pixelsPerItem(), 90);
    EXPECT_TRUE(view.control().scrollOverlay().usesPagingAxisFallback());
    EXPECT_TRUE(view.control().pager().wrapsAround());

    pages.pages.push_back(FooterZonePageKind::runningApps); // a page enabled while the shelf is open
    view.refresh();
    EXPECT_EQ(view.control().inputs().items.size(), 3u);
    EXPECT_EQ(view.control().inputs().items[2].name, QStringLiteral("Open Apps"));
}

// Scrolling over the indicator selects pages as it goes and wraps; a vertical wheel pages too; a click advances.
TEST_F(ShelfPageIndicatorTest, switches_pages_by_scrolling_wrapping_and_clicking) {
    ShelfPageIndicatorView view(desktop.platform(), inputs());
    pages.view = &view;
    view.show();
    hover(view);
    ASSERT_EQ(router.overlayOwner(), QStringLiteral("footerZoneScroll"));

    router.overlayHandler()(wheel(0, -1)); // a vertical wheel towards the screen edge: the next page
    EXPECT_EQ(pages.active, 1);
    EXPECT_EQ(view.control().displayedIndex(), 1);
    EXPECT_EQ(view.control().indicator()->inputs().activeIndex, 1);
    // Enough virtual time for the scroll to end and commit, which adds the second entry to
    // selects.
    desktop.advance(350ms);
    EXPECT_EQ(pages.selects, std::vector<int>({1, 1})) << "the preview switched; the commit names the shown page";

    // With two pages, one step on from index 1 wraps to 0.
    router.overlayHandler()(wheel(1, 0)); // past the last page: the first
    desktop.advance(350ms);
    EXPECT_EQ(pages.active, 0);

    DockPointerEvent press;
    press.kind = DockPointerEvent::Kind::press;
    press.button = Qt::LeftButton;
    press.buttons = Qt::LeftButton;
    view.control().pointerEvent(press);
    // The release still names the left button as the one that changed, but no button is held any
    // more.
    DockPointerEvent release = press;
    release.kind = DockPointerEvent::Kind::release;
    release.buttons = Qt::NoButton;
    view.control().pointerEvent(release);
    EXPECT_EQ(pages.advances, 1);
    EXPECT_EQ(pages.active, 1);
    EXPECT_EQ(view.control().displayedIndex(), 1);

    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.size(), QSize(48, 48));
}

} // namespace
} // namespace quayline
