/*
 * Drives a PanelCoordinator on a simulated desktop with one 1000 x 800 screen and checks what it
 * shows, where, and whom it tells. A test builds a ShowRequest with the fixture's request(),
 * passes it to show(), then reads the container's geometry, the displayed id and the change
 * signal. Two recording registries stand in for a dock, so that holds taken on show and released
 * on hide can be counted. Timing runs on the desktop's simulated clock, so delays pass only when a
 * test advances it.
 */
#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "panels/host/DismissalContainer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>

#include <chrono>
#include <map>
#include <set>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A dock's magnification as the host sees it: which panels hold it, and how.
class RecordingMagnification : public QObject, public MagnificationPopoverRegistry {
public:
    // Each call hands out a fresh id, so a second hold shows up as a second entry in the map
    // instead of overwriting the first.
    QUuid registerPopover(bool keepsLive) override {
        const QUuid id = QUuid::createUuid();
        held[id] = keepsLive;
        return id;
    }
    // erase() returns 0 for an id that is not held, so a second release fails the test, and so
    // does an id that was never handed out.
    void unregisterPopover(const QUuid& id) override { EXPECT_EQ(held.erase(id), 1u) << "released twice"; }
    void setOnTransformsAdvanced(std::function<void()> callback) override {
        onTransformsAdvanced = std::move(callback);
    }
    // The anchor comes back unchanged, so magnification adds no offset to a panel's place.
    QRectF magnifiedAnchorFrame(const QString&, const QRectF& rect) const override { return rect; }
    std::map<QUuid, bool> held; // by registration: whether it keeps magnification live
    std::function<void()> onTransformsAdvanced;
};

// The open panels of a dock as the host sees them.
class RecordingOpenPanels : public QObject, public OpenPanelRegistry {
public:
    QUuid registerOpenPopover() override {
        const QUuid id = QUuid::createUuid();
        open.insert(id);
        return id;
    }
    void unregisterOpenPopover(const QUuid& id) override { EXPECT_EQ(open.erase(id), 1u) << "released twice"; }
    std::set<QUuid> open;
};

class PanelCoordinatorTest : public ::testing::Test {
protected:
    // Frames count y from the bottom, so a visible frame of height 780 starting at 0 leaves out
    // the strip at the top, which is y 0 to 20 in Qt's coordinates.
    PanelCoordinatorTest() {
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, 800};
        screen.visibleFrame = {0, 0, 1000, 780};
        screen.isMain = true;
        desktop.addDisplay(screen);
    }
    PanelCoordinator::ShowRequest request(const QString& id, QRectF anchor = {100, 10, 48, 48},
                                          int* dismissed = nullptr, QWidget** madeContent = nullptr) {
        // The content has a fixed size of 300 x 120, which the expected rectangles in the
        // placement tests are computed from.
        auto* content = new QWidget;
        content->setFixedSize(300, 120);
        if (madeContent) *madeContent = content;
        DismissalContainer::Inputs inputs;
        // Asked at the moment of the check, not copied: a test changes anchorHovered and the
        // container sees the new value the next time it asks.
        inputs.isAnchorStillHovered = [this] { return anchorHovered; };
        // Two dismissal callbacks are in play. This one leads from the container back to the
        // coordinator; the request's own onDismiss further down is the caller's notice, which the
        // tests count.
        inputs.onDismiss = PanelCoordinator::dismissFromContainer(&panels);
        PanelCoordinator::ShowRequest r;
        r.id = id;
        r.content = new DismissalContainer(desktop.platform(), std::move(inputs), content);
        r.anchorRect = anchor;
        r.screen = screen;
        // The pointer is kept inside the callback, so the counter has to live until the panel has
        // been dismissed.
        if (dismissed) r.onDismiss = [dismissed] { ++*dismissed; };
        return r;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo screen;
    // Built from the desktop's platform and declared after the desktop, so it is destroyed while
    // that platform still exists.
    PanelCoordinator panels{desktop.platform()};
    bool anchorHovered = true;
};

TEST_F(PanelCoordinatorTest, a_panel_opens_above_its_anchor_inside_the_screen_and_a_repeat_show_changes_nothing) {
    int dismissed = 0;
    // Counts changes of the displayed id: showing a makes 1, replacing it with b makes 2, hiding b
    // makes 3.
    QSignalSpy changed(&panels, &PanelCoordinator::currentlyDisplayedIDChanged);
    // An anchor near the right edge: the panel is pushed back inside the visible frame.
    panels.show(request(QStringLiteral("a"), {950, 10, 48, 48}, &dismissed));
    EXPECT_EQ(changed.count(), 1);
    DismissalContainer* first = panels.currentContainer();
    ASSERT_TRUE(first);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    EXPECT_TRUE(first->isVisible());
    const QRect placed = first->geometry();
    // The anchor's centre is 950 + 24 = 974, so a centred panel would span 824 to 1124; it is
    // pushed left to 700 to 1000. QRect::right() is the last pixel inside, hence the + 1.
    EXPECT_EQ(placed.right() + 1, 1000);
    EXPECT_EQ(placed.bottom() + 1, 800 - 58 - 8) << "8 points above the anchor's top edge";

    // The same panel again: kept, only placed at the anchor it names now.
    panels.show(request(QStringLiteral("a"), {500, 10, 48, 48}));
    EXPECT_EQ(panels.currentContainer(), first);
    EXPECT_EQ(dismissed, 0);
    // Centred on 500 + 24 = 524, the panel spans 374 to 674. QRect::center() rounds down to 523
    // for this even width, so 1 is added.
    EXPECT_EQ(first->geometry().center().x() + 1, 524);
    EXPECT_EQ(changed.count(), 1);

    // Another panel replaces it, and the first one's dismissal runs; the change is told once.
    panels.show(request(QStringLiteral("b"), {10, 10, 48, 48}));
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("b"));
    // The counter belongs to the first request for a. The repeat request carried no callback, so
    // this 1 shows that the original callback was kept through the repeat show.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(changed.count(), 2);
    panels.hide(false, false);
    EXPECT_EQ(changed.count(), 3);
    panels.hide(false, false); // nothing shown: no notice
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PanelCoordinatorTest, the_panel_goes_once_the_pointer_left_both_it_and_the_anchor_for_the_dismiss_delay) {
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    DismissalContainer* container = panels.currentContainer();
    ASSERT_TRUE(container);
    // Entering the panel first means the later move is a real exit from it. The panel spans x 0 to
    // 300 here, so a pointer at x 900 is outside.
    desktop.input().setPointerPosition(QPointF(container->geometry().center()));
    desktop.advance(200ms);
    desktop.input().setPointerPosition({900, 100}); // away from both, while the anchor still counts as hovered
    // One second is well past the 0.3 s delay, so the panel stays because of the hovered anchor
    // and not because time is short.
    desktop.advance(1s);
    EXPECT_TRUE(panels.currentlyDisplayedID());

    anchorHovered = false;
    // Changing the flag tells nobody, since the container only reads it through its callback; this
    // call makes the coordinator look again and starts the delay.
    panels.anchorHoverChanged();
    // 250 ms is still short of the 300 ms delay; the next 100 ms bring it to 350 ms and past it.
    desktop.advance(250ms);
    EXPECT_TRUE(panels.currentlyDisplayedID());
    desktop.advance(100ms);
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(PanelCoordinatorTest, content_comes_from_the_builder_registered_for_its_kind) {
    // A kind without a builder yields null, not an empty widget.
    EXPECT_EQ(panels.makeContent(QStringLiteral("kind"), 3), nullptr);
    panels.registerContent(QStringLiteral("kind"), [](const std::any& value) -> QWidget* {
        auto* widget = new QWidget;
        // any_cast needs the exact stored type: the int 3 passed to makeContent arrives as an int,
        // and another type would throw.
        widget->setObjectName(QString::number(std::any_cast<int>(value)));
        return widget;
    });
    // The widget has no parent, so the test takes ownership of it.
    std::unique_ptr<QWidget> made(panels.makeContent(QStringLiteral("kind"), 3));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->objectName(), QStringLiteral("3"));
}

TEST_F(PanelCoordinatorTest,
       a_panel_holds_the_magnification_and_counts_among_the_open_panels_of_its_dock_while_it_shows) {
    RecordingMagnification dock;
    RecordingOpenPanels open;
    // Takes the request by value and returns it with both registries attached, so one helper
    // serves the first show, the repeat and the replacement.
    const auto over = [&](PanelCoordinator::ShowRequest r) {
        r.magnificationCoordinator = &dock;
        r.expansionController = &open;
        return r;
    };
    panels.show(over(request(QStringLiteral("a"))));
    ASSERT_EQ(dock.held.size(), 1u);
    EXPECT_FALSE(dock.held.begin()->second) << "paused, not kept live";
    EXPECT_EQ(open.open.size(), 1u);

    // A repeat show of the same panel takes no second hold.
    panels.show(over(request(QStringLiteral("a"))));
    EXPECT_EQ(dock.held.size(), 1u);
    EXPECT_EQ(open.open.size(), 1u);

    // A panel that replaces it swaps the holds for its own, kept live as it asks.
    const QUuid firstHold = dock.held.begin()->first;
    const QUuid firstOpen = *open.open.begin();
    PanelCoordinator::ShowRequest second = over(request(QStringLiteral("b")));
    // The first request left this at its default, which was recorded as false; setting it here
    // shows that the flag travels from the request to the registry.
    second.keepsMagnificationLive = true;
    panels.show(std::move(second));
    ASSERT_EQ(dock.held.size(), 1u);
    EXPECT_NE(dock.held.begin()->first, firstHold);
    EXPECT_TRUE(dock.held.begin()->second);
    ASSERT_EQ(open.open.size(), 1u);
    EXPECT_NE(*open.open.begin(), firstOpen);

    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
    EXPECT_TRUE(open.open.empty());
    // With no panel left there is no hold to release; a second release of the old ids would fail
    // inside the recorders.
    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
}

TEST_F(PanelCoordinatorTest, a_dock_that_goes_while_its_panel_shows_is_not_called_when_the_panel_goes) {
    // Held by pointer so that both registries can be destroyed in the middle of the test, before
    // the coordinator that was given them.
    auto dock = std::make_unique<RecordingMagnification>();
    auto open = std::make_unique<RecordingOpenPanels>();
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"));
    shown.magnificationCoordinator = dock.get();
    shown.expansionController = open.get();
    panels.show(std::move(shown));
    // The panel is still on screen and its holds are still registered, so hide() has to notice
    // that both registries are gone and skip the release.
    dock.reset();
    open.reset();
    panels.hide(false, false); // the sanitizer sees any call into the gone dock
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(PanelCoordinatorTest, the_control_panel_drawer_shows_the_registered_drawer_once_in_its_container) {
    std::vector<ControlPanelDrawerSource> built;
    // The builder records the source it receives, so the test can count how often a drawer is
    // built and check that the screen came through.
    panels.registerContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind), [&built](const std::any& value) {
        built.push_back(std::any_cast<ControlPanelDrawerSource>(value));
        auto* drawer = new QWidget;
        drawer->setFixedSize(200, 100);
        return drawer;
    });
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("profileButton");
    request.screen = screen;
    request.anchorRect = {500, 10, 26, 48};
    ControlPanelDrawerSource drawer;
    drawer.screen = screen;
    // The request says where and under which id the drawer shows; the drawer source is what the
    // builder receives.
    panels.showControlPanelDrawer(request, drawer);
    ASSERT_TRUE(panels.currentContainer());
    DismissalContainer* container = panels.currentContainer();
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].screen->name, QStringLiteral("Built-in"));
    EXPECT_EQ(container->content()->size(), QSize(200, 100));
    EXPECT_TRUE(container->isVisible());

    panels.showControlPanelDrawer(request, drawer);
    // The id is already on display, so the same container stays and the builder does not run a
    // second time.
    EXPECT_EQ(panels.currentContainer(), container);
    EXPECT_EQ(built.size(), 1u) << "the drawer on screen is not built again";
    panels.hide(false, false);
}

TEST_F(PanelCoordinatorTest, without_a_registered_drawer_view_the_drawer_shows_nothing_and_says_why_once) {
    // Debug mode is switched on before the logger is installed and observing, so the reason is
    // logged when the drawer is refused.
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
    DebugLogger::startObserving();
    QSignalSpy changes(&panels, &PanelCoordinator::currentlyDisplayedIDChanged);
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("profileButton");
    request.screen = screen;
    request.anchorRect = {500, 10, 26, 48};
    panels.showControlPanelDrawer(request, {});
    panels.showControlPanelDrawer(request, {});
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_FALSE(panels.currentContainer());
    EXPECT_EQ(changes.count(), 0);
    // Read while the logger is still installed. Two calls were made, and the comparison with a
    // one-element list shows that the second added no line.
    const QStringList lines = test::debugLogLines(desktop, QStringLiteral("[Panel] no control panel drawer"));
    DebugLogger::uninstall();
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "[Panel] no control panel drawer - id=profileButton reason=no view registered")});
}

// Anchors are bottom-left-origin on a 1000 x 800 screen whose visible frame leaves out its top 20 points; the
// panel is 300 x 120; expected origins are Qt's (top-left).
struct PlacementCase {
    // Also used as the suffix of the generated test's name, so it may hold only letters, digits
    // and underscores and must be unique in its list.
    const char* name;
    DockPosition side;
    QRectF anchor;
    QPoint origin;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type;
// without it a failing case is printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelPlacementTest : public PanelCoordinatorTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PanelPlacementTest, a_panel_opens_beside_its_anchor_away_from_the_docks_edge_inside_the_visible_frame) {
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), GetParam().anchor);
    shown.anchorPosition = GetParam().side;
    panels.show(std::move(shown));
    ASSERT_TRUE(panels.currentContainer());
    // The size stays 300 x 120 even where the panel is pushed in from an edge: it is moved, not
    // shrunk.
    EXPECT_EQ(panels.currentContainer()->geometry(), QRect(GetParam().origin, QSize(300, 120)));
    panels.hide(false, true);
}

// Bottom: centre 124 - 150 = -26, held at 0; y is 800 - 58 - 8 - 120 = 614. Top: the anchor ends
// at Qt y 58, plus 8 is 66. Left: x is 58 + 8 = 66, and the centre at Qt y 376 less 60 is 316.
// Right: 942 - 8 - 300 = 634. The last two would start at -24 and 716 and are held at 20 and 800 -
// 120 = 680.
INSTANTIATE_TEST_SUITE_P(
    Sides, PanelPlacementTest,
    ::testing::Values(PlacementCase{"BottomPushedInFromTheLeftEdge", DockPosition::bottom, {100, 10, 48, 48}, {0, 614}},
                      PlacementCase{"Top", DockPosition::top, {400, 742, 48, 48}, {274, 66}},
                      PlacementCase{"Left", DockPosition::left, {10, 400, 48, 48}, {66, 316}},
                      PlacementCase{"Right", DockPosition::right, {942, 400, 48, 48}, {634, 316}},
                      PlacementCase{"RightHeldBelowTheVisibleTop", DockPosition::right, {942, 740, 48, 48}, {634, 20}},
                      PlacementCase{"LeftHeldAboveTheScreenBottom", DockPosition::left, {10, 0, 48, 48}, {66, 680}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

struct GrowthCase {
    const char* name;
    DockPosition side;
    QRectF anchor;
    QRect grown; // where the panel is once its content is 500 x 200
};

void PrintTo(const GrowthCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelGrowthTest : public PanelCoordinatorTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PanelGrowthTest, a_panel_whose_content_grows_is_placed_again_without_covering_its_anchor) {
    QWidget* content = nullptr;
    // The content pointer is filled in by request(), so that the test can resize the widget after
    // the container has taken it.
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), GetParam().anchor, nullptr, &content);
    shown.anchorPosition = GetParam().side;
    panels.show(std::move(shown));
    ASSERT_TRUE(content);
    content->setFixedSize(500, 200);
    // The new size reaches the panel through queued work, so the geometry is read after the
    // desktop has settled.
    desktop.settle();
    EXPECT_EQ(panels.currentContainer()->geometry(), GetParam().grown);
    panels.hide(false, true);
}

// Right dock: x is 942 - 8 - 500 = 434, so the right edge stays at 934, and y is 376 - 100 = 276.
// Bottom dock: centred at 924 the panel would span 674 to 1174, so it is held at 500; y is 800 -
// 58 - 8 - 200 = 534.
INSTANTIATE_TEST_SUITE_P(
    Sides, PanelGrowthTest,
    ::testing::Values(
        GrowthCase{"RightDockGrowsAwayFromTheIcon", DockPosition::right, {942, 400, 48, 48}, QRect(434, 276, 500, 200)},
        GrowthCase{
            "BottomDockStaysCentredAndOnScreen", DockPosition::bottom, {900, 10, 48, 48}, QRect(500, 534, 500, 200)}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

// Content that would like to be taller than the screen and can make do with less.
class TallContent : public QWidget {
public:
    // The wish for 1000 exceeds the 714 points there are above the anchor, while the minimum of
    // 100 fits, so the panel has to choose between shrinking and overflowing.
    QSize sizeHint() const override { return {300, 1000}; }
    QSize minimumSizeHint() const override { return {300, 100}; }
};

TEST_F(PanelCoordinatorTest, a_panel_that_may_scroll_ends_at_the_visible_frame_and_one_that_may_not_runs_past_it) {
    for (const bool scrolls : {true, false}) {
        PanelCoordinator::ShowRequest shown;
        shown.id = QStringLiteral("tall");
        shown.content = new DismissalContainer(desktop.platform(), {}, new TallContent);
        shown.anchorRect = {100, 10, 48, 48};
        shown.screen = screen;
        shown.allowsScrolling = scrolls;
        panels.show(std::move(shown));
        const QRect placed = panels.currentContainer()->geometry();
        if (scrolls) {
            // From the top of the visible frame to 8 points above the anchor.
            EXPECT_EQ(panels.panelMaxContentHeight(), 800 - 58 - 8 - 20.0);
            // The height is 734 - 20 = 714. Centring at 124 would put x at -26, so it is held at
            // 0.
            EXPECT_EQ(placed, QRect(0, 20, 300, 714));
        } else {
            // Without scrolling no limit is published, and the panel takes the full height its
            // content asks for.
            EXPECT_FALSE(panels.panelMaxContentHeight());
            EXPECT_EQ(placed.height(), 1000);
        }
        // Both rounds use the same id, so without this hide the second show would count as a
        // repeat and keep the first container.
        panels.hide(false, true);
    }
}

} // namespace
} // namespace quayline
