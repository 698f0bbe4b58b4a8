#include "panelhost/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "kit/PanelKeyboardRequest.h"
#include "paneforge/WindowOverlaySpace.h"
#include "panelhost/ChildPanelStack.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelBackgroundAttachment.h"
#include "panelhost/PanelContentWrapper.h"
#include "panelhost/PanelEnvironment.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "panelhost/PinnedPanelManager.h"
#include "panelhost/PinnedPanelWindow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimKeyFocus.h"
#include "platform/sim/SimOverlayLayer.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>

#include <chrono>
#include <map>
#include <set>
#include <vector>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A dock's magnification as the host sees it: which panels hold it, and how.
class RecordingMagnification : public QObject, public MagnificationPopoverRegistry {
public:
    // The id is the caller's proof of its hold and has to come back through unregisterPopover.
    // Storing the flag under it lets a test tell a hold that pauses the magnification (false) from
    // one that keeps it live (true).
    QUuid registerPopover(bool keepsLive) override {
        const QUuid id = QUuid::createUuid();
        held[id] = keepsLive;
        return id;
    }
    // Erasing by key returns how many entries went, so an id that was released before, or was
    // never handed out, gives 0 and fails the running test.
    void unregisterPopover(const QUuid& id) override { EXPECT_EQ(held.erase(id), 1u) << "released twice"; }
    // Keeps only the latest callback. A test calls it by hand to play one magnification frame, and
    // an empty function here means that nobody follows the dock any more.
    void setOnTransformsAdvanced(std::function<void()> callback) override {
        onTransformsAdvanced = std::move(callback);
    }
    // Ignores the anchor's key and passes the resting rectangle through magnify, so a test can
    // move or enlarge the icon simply by replacing that function.
    QRectF magnifiedAnchorFrame(const QString&, const QRectF& rect) const override { return magnify(rect); }
    bool hasFrozenLivePopovers() const override {
        return std::any_of(held.begin(), held.end(), [](const auto& hold) { return hold.second; });
    }
    std::map<QUuid, bool> held; // by registration: whether it keeps magnification live
    std::function<void()> onTransformsAdvanced;
    // The identity by default: until a test sets something else, the magnified icon lies exactly
    // where the resting anchor does.
    std::function<QRectF(const QRectF&)> magnify = [](const QRectF& rect) { return rect; };
};

// The open panels of a dock as the host sees them.
class RecordingOpenPanels : public QObject, public OpenPanelRegistry {
public:
    QUuid registerOpenPopover() override {
        const QUuid id = QUuid::createUuid();
        open.insert(id);
        return id;
    }
    void unregisterOpenPopover(const QUuid& id) override {
        EXPECT_EQ(open.erase(id), 1u) << "released twice";
        // Checks the order of two calls: beginDismissalGrace must have been recorded by the time a
        // token is given back. Otherwise the dock would have a moment with neither an open panel
        // nor a grace running.
        EXPECT_FALSE(graces.empty()) << "the grace comes before the token goes";
    }
    void beginDismissalGrace(double seconds) override { graces.push_back(seconds); }
    std::set<QUuid> open;
    std::vector<double> graces;
};

// The members are built in the order they are declared and destroyed in reverse. The settings
// store therefore exists before the coordinator and outlives it, and the coordinator goes before
// the desktop whose platform it was given.
class PanelCoordinatorTest : public ::testing::Test {
protected:
    PanelCoordinatorTest() {
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, 800};
        // With the origin at the bottom left, a height of 780 leaves out the top 20 points of the
        // screen. The two frames differ so that a test can tell which of them limits a panel.
        screen.visibleFrame = {0, 0, 1000, 780};
        screen.isMain = true;
        desktop.addDisplay(screen);
    }
    // Builds a ready request around fresh content. The dismissed counter is captured as a bare
    // pointer, so it has to live for as long as the panel's dismissal action can still run.
    // Through madeContent a test gets the inner widget, not the container around it, and can
    // resize it before or after the show.
    PanelCoordinator::ShowRequest request(const QString& id, QRectF anchor = {100, 10, 48, 48},
                                          int* dismissed = nullptr, QWidget** madeContent = nullptr) {
        auto* content = new QWidget;
        content->setFixedSize(300, 120);
        if (madeContent) *madeContent = content;
        DismissalContainer::Inputs inputs;
        // Read again whenever the container asks, so a test can change anchorHovered while the
        // panel is up. It stands for the dock's own idea of hovering and is independent of where
        // the simulated pointer is.
        inputs.isAnchorStillHovered = [this] { return anchorHovered; };
        inputs.onDismiss = PanelCoordinator::dismissFromContainer(&panels);
        PanelCoordinator::ShowRequest r;
        r.id = id;
        r.content = new DismissalContainer(desktop.platform(), std::move(inputs), content);
        r.anchorRect = anchor;
        r.screen = screen;
        if (dismissed) r.onDismiss = [dismissed] { ++*dismissed; };
        return r;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo screen;
    PanelCoordinator panels{desktop.platform()};
    bool anchorHovered = true;
};

// The anchor's centre is at 950 + 24 = 974, so a centred panel of 300 would span 824 to 1124; it
// is pushed back to 700 to 1000. Its lower edge lies 4 points above the anchor's top at 58, which
// is 738 counted from the top of the screen.
TEST_F(PanelCoordinatorTest, a_panel_opens_above_its_anchor_inside_the_screen_and_a_repeat_show_changes_nothing) {
    int dismissed = 0;
    QSignalSpy changed(&panels, &PanelCoordinator::currentlyDisplayedIDChanged);
    // An anchor near the right edge: the panel is pushed back inside the visible frame.
    panels.show(request(QStringLiteral("a"), {950, 10, 48, 48}, &dismissed));
    EXPECT_EQ(changed.count(), 1);
    DismissalContainer* first = panels.currentContainer();
    ASSERT_TRUE(first);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    EXPECT_TRUE(first->isVisible());
    const QRect placed = panels.geometry();
    // QRect::right() and bottom() give the last pixel inside the rectangle, one less than the
    // edge, hence the + 1 here and below.
    EXPECT_EQ(placed.right() + 1, 1000);
    EXPECT_EQ(placed.bottom() + 1, 800 - 58 - 4) << "the default gap above the anchor, without a dock background";

    // The same panel again: kept as it is, also at another anchor.
    panels.show(request(QStringLiteral("a"), {500, 10, 48, 48}));
    EXPECT_EQ(panels.currentContainer(), first);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(panels.geometry(), placed);
    EXPECT_EQ(changed.count(), 1);

    // Another item's panel replaces it after the morph, and the first one's dismissal runs; the change is told once.
    panels.show(request(QStringLiteral("b"), {10, 10, 48, 48}));
    // One millisecond past the 80 of the morph. Until then the first panel still counts as the
    // displayed one and its dismissal action has not run.
    desktop.advance(81ms);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("b"));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(changed.count(), 2);
    panels.hide(false, false);
    EXPECT_EQ(changed.count(), 3);
    panels.hide(false, false); // nothing shown: no notice
    EXPECT_EQ(changed.count(), 3);
}

// Leaving takes two conditions: the pointer is off the panel and the anchor no longer counts as
// hovered. After a whole second with only the first one met, the panel is still there. The delay
// of 300 ms then runs from anchorHoverChanged(): at 250 ms the panel stands, at 350 ms it is gone.
TEST_F(PanelCoordinatorTest, the_panel_goes_once_the_pointer_left_both_it_and_the_anchor_for_the_dismiss_delay) {
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    DismissalContainer* container = panels.currentContainer();
    ASSERT_TRUE(container);
    desktop.input().setPointerPosition(QPointF(panels.geometry().center()));
    desktop.advance(200ms);
    desktop.input().setPointerPosition({900, 100}); // away from both, while the anchor still counts as hovered
    desktop.advance(1s);
    EXPECT_TRUE(panels.currentlyDisplayedID());

    anchorHovered = false;
    // Changing the flag alone tells nobody. This call makes the coordinator look at the hover
    // state again and so starts the countdown.
    panels.anchorHoverChanged();
    desktop.advance(250ms);
    EXPECT_TRUE(panels.currentlyDisplayedID());
    desktop.advance(100ms);
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

// A kind without a builder yields null instead of a placeholder. The value travels in a std::any,
// so the builder has to cast to the exact type that was passed in; for any other type
// std::any_cast throws.
TEST_F(PanelCoordinatorTest, content_comes_from_the_builder_registered_for_its_kind) {
    EXPECT_EQ(panels.makeContent(QStringLiteral("kind"), 3), nullptr);
    panels.registerContent(QStringLiteral("kind"), [](const std::any& value) -> QWidget* {
        auto* widget = new QWidget;
        widget->setObjectName(QString::number(std::any_cast<int>(value)));
        return widget;
    });
    // The widget is made without a parent, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<QWidget> made(panels.makeContent(QStringLiteral("kind"), 3));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->objectName(), QStringLiteral("3"));
}

TEST_F(PanelCoordinatorTest,
       a_panel_holds_the_magnification_and_counts_among_the_open_panels_of_its_dock_while_it_shows) {
    RecordingMagnification dock;
    RecordingOpenPanels open;
    // Attaches both recorders to a request. They are plain locals that die before the fixture's
    // coordinator does, which is why the panel is hidden before the test ends.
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
    second.keepsMagnificationLive = true;
    // Both requests use the default anchor, so there is no distance to morph over and the
    // replacement happens inside this call. The holds can be compared without advancing time.
    panels.show(std::move(second));
    ASSERT_EQ(dock.held.size(), 1u);
    EXPECT_NE(dock.held.begin()->first, firstHold);
    EXPECT_TRUE(dock.held.begin()->second);
    ASSERT_EQ(open.open.size(), 1u);
    EXPECT_NE(*open.open.begin(), firstOpen);

    // The holds have to be gone when this returns. The second hide finds nothing to release; if it
    // released again, the recorders would fail the test.
    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
    EXPECT_TRUE(open.open.empty());
    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
}

// The registries are on the heap so that they can be destroyed while the panel still holds its
// registrations. The request carries bare pointers, and the coordinator has to notice by itself
// that their targets are gone and skip the release.
TEST_F(PanelCoordinatorTest, a_dock_that_goes_while_its_panel_shows_is_not_called_when_the_panel_goes) {
    auto dock = std::make_unique<RecordingMagnification>();
    auto open = std::make_unique<RecordingOpenPanels>();
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"));
    shown.magnificationCoordinator = dock.get();
    shown.expansionController = open.get();
    panels.show(std::move(shown));
    dock.reset();
    open.reset();
    panels.hide(false, false); // the sanitizer sees any call into the gone dock
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

// The drawer goes through the same content registry as other kinds, with a
// ControlPanelDrawerSource as its value. The vector records one entry for each run of the builder,
// so its size shows whether a second request for the drawer on screen built anything.
TEST_F(PanelCoordinatorTest, the_control_panel_drawer_shows_the_registered_drawer_once_in_its_container) {
    std::vector<ControlPanelDrawerSource> built;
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
    panels.showControlPanelDrawer(request, drawer);
    ASSERT_TRUE(panels.currentContainer());
    DismissalContainer* container = panels.currentContainer();
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].screen->name, QStringLiteral("Built-in"));
    EXPECT_EQ(container->content()->size(), QSize(200, 100));
    EXPECT_TRUE(container->isVisible());

    panels.showControlPanelDrawer(request, drawer);
    EXPECT_EQ(panels.currentContainer(), container);
    EXPECT_EQ(built.size(), 1u) << "the drawer on screen is not built again";
    panels.hide(false, false);
}

// A dismiss delay of 0 must not turn the drawer's own close into an abrupt one. After onDismiss
// the id is already forgotten, but the presentation state is still there and marked as dismissing,
// which means that the exit is playing.
TEST_F(PanelCoordinatorTest, the_drawers_own_close_animates_even_without_a_dismiss_delay) {
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.0);
    std::vector<ControlPanelDrawerSource> built;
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
    drawer.onDismiss = PanelCoordinator::dismissFromContainer(&panels);
    panels.showControlPanelDrawer(request, drawer);
    // Brings the drawer fully on screen first, since the test is about the exit of a panel that is
    // visible.
    desktop.settle();
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(panels.isVisible());
    built[0].onDismiss();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    ASSERT_TRUE(panels.presentationState());
    EXPECT_TRUE(panels.presentationState()->dismissing());
    // Ends the exit by hand, so the test does not have to wait for its duration.
    panels.finishHide();
}

// With no builder for the drawer's kind, the request leaves no trace in the coordinator: no id, no
// container, no change signal. The reason goes to the debug log once, although the request is made
// twice.
TEST_F(PanelCoordinatorTest, without_a_registered_drawer_view_the_drawer_shows_nothing_and_says_why_once) {
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    // Debug mode is switched on and the logger is set up before the first request, because that is
    // the one whose line has to be caught. The logger runs on the simulated files, scheduler and
    // clock.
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
    // Collected while the logger is still installed. It is uninstalled before the comparison, so a
    // mismatch does not leave it behind for the next test.
    const QStringList lines = test::debugLogLines(desktop, QStringLiteral("[Panel] no control panel drawer"));
    DebugLogger::uninstall();
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "[Panel] no control panel drawer - id=profileButton reason=no view registered")});
}

// Anchors and dock backgrounds are bottom-left-origin on a 1000 x 800 screen whose visible frame leaves out its top
// 20 points; the panel is 300 x 120; expected origins are Qt's (top-left).
struct PlacementCase {
    const char* name;
    DockPosition side;
    QRectF anchor;
    QPoint origin;
    std::optional<QRectF> background = std::nullopt; // the dock background of the screen
    std::optional<double> padding = std::nullopt;    // the screen's gap between dock and panel
    double inset = 0;
};

// GoogleTest finds this overload through the namespace of the type and shows the case's name in
// its messages; otherwise it would print the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the fixture with a parameter source, so the parameterised test keeps request(), desktop
// and panels, and a new pair of them is built for each case.
class PanelPlacementTest : public PanelCoordinatorTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PanelPlacementTest, a_panel_opens_beside_its_dock_on_the_inner_side_centred_on_its_anchor_inside_the_area) {
    const PlacementCase& c = GetParam();
    // Backgrounds and gaps are kept per screen under its stable identifier. Both are filled in
    // before the show, as the panel is placed during it.
    const QString id = ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen);
    if (c.background) panels.dockBackgroundFrames[id] = *c.background;
    if (c.padding) panels.dockAnchorPaddings[id] = *c.padding;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), c.anchor);
    shown.anchorPosition = c.side;
    shown.crossAxisClampInset = c.inset;
    panels.show(std::move(shown));
    ASSERT_TRUE(panels.currentContainer());
    EXPECT_EQ(panels.geometry(), QRect(c.origin, QSize(300, 120)));
    panels.hide(false, true);
}

// For a bottom dock the panel's lower edge lies one gap above the background, or above the anchor
// when there is none: 68 + 4 = 72 gives a top of 800 - 72 - 120 = 608, and 58 + 4 = 62 gives 618.
// Along the dock the panel is centred on its anchor and then clamped: 124 - 150 = -26 becomes 0,
// -12 with an inset of 12, and 12 with an inset of -12. Side docks do the same with the axes
// swapped.
INSTANTIATE_TEST_SUITE_P(
    Sides, PanelPlacementTest,
    ::testing::Values(
        PlacementCase{"BottomAboveTheBackgroundPushedInFromTheLeftEdge",
                      DockPosition::bottom,
                      {100, 10, 48, 48},
                      {0, 608},
                      QRectF(50, 4, 900, 64)},
        PlacementCase{"BottomWithoutBackgroundAboveTheAnchor", DockPosition::bottom, {400, 10, 48, 48}, {274, 618}},
        PlacementCase{
            "BottomWithTheScreensOwnGap", DockPosition::bottom, {400, 10, 48, 48}, {274, 612}, std::nullopt, 10.0},
        PlacementCase{"BottomPassesTheEdgeByAPositiveInset",
                      DockPosition::bottom,
                      {100, 10, 48, 48},
                      {-12, 608},
                      QRectF(50, 4, 900, 64),
                      std::nullopt,
                      12},
        PlacementCase{"BottomKeepsANegativeInsetFromTheEdge",
                      DockPosition::bottom,
                      {100, 10, 48, 48},
                      {12, 608},
                      QRectF(50, 4, 900, 64),
                      std::nullopt,
                      -12},
        PlacementCase{
            "TopBelowTheBackground", DockPosition::top, {400, 742, 48, 48}, {274, 68}, QRectF(50, 736, 900, 44)},
        PlacementCase{
            "LeftBesideTheBackground", DockPosition::left, {10, 400, 48, 48}, {72, 316}, QRectF(4, 100, 64, 600)},
        PlacementCase{
            "RightBesideTheBackground", DockPosition::right, {942, 400, 48, 48}, {628, 316}, QRectF(932, 100, 64, 600)},
        PlacementCase{"RightHeldBelowTheVisibleTop", DockPosition::right, {942, 740, 48, 48}, {638, 20}},
        PlacementCase{"LeftHeldAboveTheScreenBottom", DockPosition::left, {10, 0, 48, 48}, {62, 680}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// The grown size is 500 x 200. At the right dock the edge next to the icon stays at 942 - 4 = 938,
// so the panel reaches left to 438. At the bottom dock, centring on 924 would end at 1174, so the
// panel is held at 500 to 1000.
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

// Nothing tells the coordinator to place the panel again. The test only resizes the inner widget
// and lets the change travel outwards through its container.
TEST_P(PanelGrowthTest, a_panel_whose_content_grows_is_placed_again_without_covering_its_anchor) {
    QWidget* content = nullptr;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), GetParam().anchor, nullptr, &content);
    shown.anchorPosition = GetParam().side;
    panels.show(std::move(shown));
    ASSERT_TRUE(content);
    content->setFixedSize(500, 200);
    desktop.settle();
    EXPECT_EQ(panels.geometry(), GetParam().grown);
    panels.hide(false, true);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PanelGrowthTest,
    ::testing::Values(
        GrowthCase{"RightDockGrowsAwayFromTheIcon", DockPosition::right, {942, 400, 48, 48}, QRect(438, 276, 500, 200)},
        GrowthCase{
            "BottomDockStaysCentredAndOnScreen", DockPosition::bottom, {900, 10, 48, 48}, QRect(500, 538, 500, 200)}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

// Content that would like to be taller than the screen and can make do with less.
class TallContent : public QWidget {
public:
    // The preferred 1000 points exceed the 698 that the test below leaves, while the minimum of
    // 100 fits easily. The panel can therefore be cut down to the limit without breaking the
    // content's own minimum.
    QSize sizeHint() const override { return {300, 1000}; }
    QSize minimumSizeHint() const override { return {300, 100}; }
};

// The background ends at 70, so the panel starts at 74 and may be 780 - 74 - 8 = 698 points high.
// Counted from the top of the screen, it begins at 800 - 74 - 698 = 28. Both rounds of the loop
// expect the same frame: scrolling decides how content copes with the limit, not whether there is
// one.
TEST_F(PanelCoordinatorTest,
       a_panel_is_never_taller_than_the_room_above_the_dock_background_whether_it_scrolls_or_not) {
    panels.dockBackgroundFrames[ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen)] = {0, 0, 1000,
                                                                                                            70};
    for (const bool scrolls : {true, false}) {
        PanelCoordinator::ShowRequest shown;
        shown.id = QStringLiteral("tall");
        shown.content = new DismissalContainer(desktop.platform(), {}, new TallContent);
        shown.anchorRect = {100, 10, 48, 48};
        shown.screen = screen;
        shown.allowsScrolling = scrolls;
        panels.show(std::move(shown));
        // From 4 points above the background to 8 points below the visible frame's top.
        EXPECT_EQ(panels.panelMaxContentHeight(), 780 - 70 - 4 - 8.0);
        EXPECT_EQ(panels.geometry(), QRect(0, 800 - 74 - 698, 300, 698));
        // Closes the panel without animation, so the next round shows a new one. Its id is the
        // same, and a repeat show of a panel on screen would be ignored.
        panels.hide(false, true);
    }
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// Anchors along the dock: the morph between two dock items and its direction.
struct MorphCase {
    const char* name;
    DockPosition side;
    QPointF move; // of the second anchor against the first, screen coordinates (y up)
    bool sameKey; // the second panel names the first one's anchor key
    bool morphs;
    // Both points are fractions of the panel's size counted from its top left corner, with y
    // running down, unlike move. A move upwards therefore collapses towards {0.5, 0}, the middle
    // of the top edge, and the new panel grows from the opposite edge, {0.5, 1}.
    QPointF collapse; // towards which the first panel's exit plays
    QPointF growth;   // from which the second panel grows
};

void PrintTo(const MorphCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelMorphTest : public PanelCoordinatorTest, public ::testing::WithParamInterface<MorphCase> {};

TEST_P(PanelMorphTest, another_items_panel_replaces_the_shown_one_by_a_morph_of_0_08_seconds_or_at_once) {
    const MorphCase& c = GetParam();
    int dismissedA = 0;
    const QRectF first(400, 400, 48, 48);
    PanelCoordinator::ShowRequest a = request(QStringLiteral("a"), first, &dismissedA);
    a.anchorPosition = c.side;
    panels.show(std::move(a));
    desktop.settle();
    // A QPointer turns null when its object is deleted. Checking it after the second show proves
    // that the old panel's state is still alive and playing the exit, and was not swapped at once.
    QPointer<PanelPresentationState> oldState = panels.presentationState();
    PanelCoordinator::ShowRequest b = request(QStringLiteral("b"), first.translated(c.move));
    b.anchorPosition = c.side;
    // The first request sets no key of its own, so its id is what this key is matched against. Two
    // panels of one anchor have nowhere to morph to, and the second replaces the first within the
    // call.
    if (c.sameKey) b.anchorFrameKey = QStringLiteral("a");
    panels.show(std::move(b));
    if (!c.morphs) {
        EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("b"));
        EXPECT_EQ(dismissedA, 1);
        return;
    }
    // The old panel plays its exit towards the new anchor; it still counts as shown.
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    EXPECT_EQ(panels.presence().displayedID(), QStringLiteral("a"));
    ASSERT_TRUE(oldState);
    EXPECT_TRUE(oldState->dismissing());
    EXPECT_EQ(oldState->morphAnchor(), c.collapse);
    EXPECT_EQ(dismissedA, 0);
    // 79 ms and then 2 ms enclose the 80 of the morph: the old panel has to last through the first
    // step and be replaced by the end of the second.
    desktop.advance(79ms);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    desktop.advance(2ms);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("b"));
    EXPECT_EQ(dismissedA, 1);
    EXPECT_EQ(panels.currentScaleAnchor(), c.growth);
}

// In the last case the anchor moves 0.9 on both axes, about 1.27 points along the diagonal, and
// still counts as unmoved. The threshold of one point is thus applied to the axes separately, not
// to the distance.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PanelMorphTest,
    ::testing::Values(MorphCase{"BottomDockToTheRight", DockPosition::bottom, {60, 0}, false, true, {1, 0.5}, {0, 0.5}},
                      MorphCase{"BottomDockToTheLeft", DockPosition::bottom, {-60, 0}, false, true, {0, 0.5}, {1, 0.5}},
                      MorphCase{"RightDockUpwards", DockPosition::right, {0, 60}, false, true, {0.5, 0}, {0.5, 1}},
                      MorphCase{"LeftDockDownwards", DockPosition::left, {0, -60}, false, true, {0.5, 1}, {0.5, 0}},
                      MorphCase{"SameAnchorKey", DockPosition::bottom, {60, 0}, true, false, {}, {}},
                      MorphCase{"AnchorMovedLessThanAPoint", DockPosition::bottom, {0.9, 0.9}, false, false, {}, {}}),
    [](const ::testing::TestParamInfo<MorphCase>& info) { return info.param.name; });

// The switch to c comes 40 ms into the one to b and starts the 80 ms afresh: a is still displayed
// at 40 + 79 = 119 ms, and c takes over by 121. Asking for a in between neither cancels the
// pending switch nor restarts a. The recorded ids go from a through none to c, so b was never
// displayed.
TEST_F(PanelCoordinatorTest, two_switches_within_the_morph_show_only_the_last_and_the_old_id_again_changes_nothing) {
    std::vector<std::optional<QString>> seen;
    QObject::connect(&panels.presence(), &PanelPresence::displayedIDChanged, &panels,
                     [&] { seen.push_back(panels.presence().displayedID()); });
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    desktop.settle();
    panels.show(request(QStringLiteral("b"), {200, 10, 48, 48}));
    desktop.advance(40ms);
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48})); // still shown: nothing
    EXPECT_TRUE(panels.isMorphPending());
    panels.show(request(QStringLiteral("c"), {300, 10, 48, 48}));
    desktop.advance(79ms);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    desktop.advance(2ms);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("c"));
    EXPECT_EQ(seen, (std::vector<std::optional<QString>>{QStringLiteral("a"), std::nullopt, QStringLiteral("c")}));
}

// The positioner's point becomes the top left corner in Qt's coordinates, without centring or
// conversion. No icon belongs to such a panel, so its projection has no shift, and the switch is
// immediate although another panel was showing.
TEST_F(PanelCoordinatorTest, a_show_that_brings_a_free_positioner_never_morphs) {
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    desktop.settle();
    PanelCoordinator::ShowRequest free = request(QStringLiteral("switcher"), {});
    free.freePositioner = [](const QSizeF&) { return QPointF(50, 60); };
    panels.show(std::move(free));
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("switcher"));
    EXPECT_EQ(panels.geometry().topLeft(), QPoint(50, 60));
    EXPECT_EQ(panels.anchorProjection().crossAxisShift(), 0);
}

// The resting panel sits at 4 + 64 + 4 = 72 above the bottom of the screen. The shift is the
// anchor's centre minus the panel's centre, 124 - 150 = -26.
TEST_F(PanelCoordinatorTest, a_panel_over_a_live_dock_follows_its_magnified_icon_frame_by_frame_without_animation) {
    panels.dockBackgroundFrames[ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen)] = {50, 4, 900,
                                                                                                            64};
    RecordingMagnification dock;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), {100, 10, 48, 48});
    shown.anchorFrameKey = QStringLiteral("app");
    shown.magnificationCoordinator = &dock;
    shown.keepsMagnificationLive = true;
    panels.show(std::move(shown));
    desktop.settle();
    // Lets the entrance finish. From then on a moved anchor would normally animate, and only in
    // that state does the missing animation below prove anything.
    desktop.advance(400ms);
    ASSERT_TRUE(panels.presentationState() && panels.presentationState()->acceptsAnchorAnimations());
    // Pushed in from the left edge: the anchor lies 26 points left of the panel's centre.
    EXPECT_EQ(panels.geometry(), QRect(0, 800 - 72 - 120, 300, 120));
    EXPECT_EQ(panels.anchorProjection().crossAxisShift(), -26);
    ASSERT_TRUE(dock.onTransformsAdvanced);

    // The icon grows to 96 points, nudged 20 to the right: it rises above the background and pushes the panel up.
    dock.magnify = [](const QRectF& rect) { return QRectF(rect.center().x() + 20 - 48, rect.y(), 96, 96); };
    dock.onTransformsAdvanced();
    EXPECT_FALSE(panels.isFrameAnimating());
    EXPECT_EQ(panels.geometry(), QRect(0, 800 - 110 - 120, 300, 120));
    EXPECT_EQ(panels.anchorProjection().crossAxisShift(), -6);

    // Hidden while the recorder is still alive. The callback has to be taken back here, as the
    // dock may go on advancing its transforms after the panel is gone.
    panels.hide(false, true);
    EXPECT_FALSE(dock.onTransformsAdvanced) << "the host stops following when the panel goes";
}

// Before the entrance has finished, a new anchor places the panel directly, 100 points further
// right. Afterwards the same kind of move takes 0.35 s: at 100 ms the panel is strictly between
// 374 and 474, and after 400 ms it has arrived at 474.
TEST_F(PanelCoordinatorTest, a_moved_anchor_moves_the_panel_at_once_before_its_entrance_and_animated_after_it) {
    panels.show(request(QStringLiteral("a"), {400, 10, 48, 48}));
    const QRect before = panels.geometry();
    panels.updateAnchorRect({500, 10, 48, 48});
    EXPECT_FALSE(panels.isFrameAnimating());
    EXPECT_EQ(panels.geometry(), before.translated(100, 0));

    desktop.settle();
    desktop.advance(400ms);
    ASSERT_TRUE(panels.presentationState()->acceptsAnchorAnimations());
    panels.updateAnchorRect({600, 10, 48, 48});
    EXPECT_TRUE(panels.isFrameAnimating());
    desktop.advance(100ms);
    EXPECT_GT(panels.geometry().x(), before.x() + 100);
    EXPECT_LT(panels.geometry().x(), before.x() + 200);
    desktop.advance(300ms); // past 0.35 s and its last tick at the refresh rate
    EXPECT_FALSE(panels.isFrameAnimating());
    EXPECT_EQ(panels.geometry(), before.translated(200, 0));
    panels.hide(false, true);
}

TEST_F(PanelCoordinatorTest, before_its_content_has_a_size_a_moved_anchor_only_recentres_the_zero_size_window) {
    QWidget* content = nullptr;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), {100, 10, 48, 48}, nullptr, &content);
    // Has to happen before the show, which would otherwise find the 300 x 120 from request() and
    // open at that size.
    content->setFixedSize(0, 0);
    panels.show(std::move(shown));
    panels.updateAnchorRect({300, 100, 48, 48});
    // A window without a size has no edges to place against the dock, so it follows the centre of
    // the anchor: 300 + 24 and 100 + 24.
    EXPECT_EQ(panels.frame(), QRectF(QPointF(324, 124), QSizeF(0, 0)));
    EXPECT_FALSE(panels.isOnScreen());
    panels.hide(false, true);
}

// A change of one point in both directions leaves the frame and the target size at 300 x 120,
// while a change of 10 is taken over. Without that tolerance, content whose size flickers by
// rounding would keep the panel moving. The log line names the first size and is not repeated for
// the later one.
TEST_F(PanelCoordinatorTest, content_sizes_that_wobble_by_a_point_are_ignored_and_the_first_one_is_logged_once) {
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
    DebugLogger::startObserving();
    QWidget* content = nullptr;
    panels.show(request(QStringLiteral("a"), {400, 10, 48, 48}, nullptr, &content));
    const QRect first = panels.geometry();
    content->setFixedSize(301, 121);
    desktop.settle();
    EXPECT_EQ(panels.geometry(), first);
    EXPECT_EQ(panels.targetContentSize(), QSizeF(300, 120));
    content->setFixedSize(310, 120);
    desktop.settle();
    EXPECT_EQ(panels.geometry().size(), QSize(310, 120));
    const QStringList lines = test::debugLogLines(desktop, QStringLiteral("[Panel] initialSize"));
    DebugLogger::uninstall();
    EXPECT_EQ(lines, QStringList{QStringLiteral("[Panel] initialSize - id=a w=300 h=120")});
    panels.hide(false, true);
}

// The exit of an animated hide, by global animation speed.
struct ExitCase {
    const char* name;
    double speed;
    std::chrono::milliseconds window; // how long the window stays after the hide
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelExitTest : public PanelCoordinatorTest, public ::testing::WithParamInterface<ExitCase> {};

// A hide has two parts. Within the call the id, the presence and the dismissal action are dealt
// with; the window and its presentation state stay until the exit has played. The second hide,
// after the close, must not run the action again.
TEST_P(PanelExitTest, an_animated_hide_forgets_the_panel_at_once_and_closes_its_window_after_the_exit) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    int dismissed = 0;
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}, &dismissed));
    desktop.settle();
    ASSERT_TRUE(panels.isVisible());
    panels.hide(true, false);
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_FALSE(panels.presence().displayedID());
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(panels.presentationState());
    EXPECT_TRUE(panels.presentationState()->dismissing());
    // Even without an exit the close is scheduled, never run inside the call.
    EXPECT_TRUE(panels.isVisible());
    // Without an exit there is no earlier moment to look at, and the step would be a negative one.
    if (GetParam().window > 0ms) {
        desktop.advance(GetParam().window - 1ms);
        EXPECT_TRUE(panels.isVisible());
    }
    desktop.advance(1ms);
    desktop.settle();
    EXPECT_FALSE(panels.isVisible());
    EXPECT_FALSE(panels.presentationState());
    EXPECT_EQ(dismissed, 1);
    panels.hide(true, false); // nothing shown: no second dismissal
    EXPECT_EQ(dismissed, 1);
}

// The exit takes 240 ms divided by the speed, so 120 at 2 and 480 at 0.5. At 4 there is no exit at
// all, rather than one of 60 ms, and a stored 0 is treated as 1 instead of being divided by.
INSTANTIATE_TEST_SUITE_P(Speeds, PanelExitTest,
                         ::testing::Values(ExitCase{"AtOne", 1, 240ms}, ExitCase{"Twice", 2, 120ms},
                                           ExitCase{"Half", 0.5, 480ms}, ExitCase{"NoAnimationAtFour", 4, 0ms},
                                           ExitCase{"DamagedZeroCountsAsOne", 0, 240ms}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// One counter is shared by the panels a, c, d and e, so its value is the running total. The
// replaced a makes it 1, the suppressed c adds nothing, d adds one despite two hides, and e is
// still showing at the end.
TEST_F(PanelCoordinatorTest, the_dismissal_action_runs_exactly_once_however_the_panel_goes) {
    int dismissed = 0;
    // Replaced by another panel at once.
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}, &dismissed));
    panels.show(request(QStringLiteral("b"), {100, 10, 48, 48}));
    EXPECT_EQ(dismissed, 1);
    // Suppressed: never, also not later.
    panels.show(request(QStringLiteral("c"), {100, 10, 48, 48}, &dismissed));
    // The second argument suppresses the dismissal action, the first one chooses whether the exit
    // is animated. The second of simulated time afterwards shows that the action was dropped and
    // not merely put off.
    panels.hide(false, true);
    desktop.advance(1s);
    EXPECT_EQ(dismissed, 1);
    // Two animated hides in a row: one action, one close.
    panels.show(request(QStringLiteral("d"), {100, 10, 48, 48}, &dismissed));
    desktop.settle();
    panels.hide(true, false);
    panels.hide(true, false);
    EXPECT_EQ(dismissed, 2);
    // Shown again during the exit: the new panel keeps the window; the old close does nothing.
    panels.show(request(QStringLiteral("e"), {100, 10, 48, 48}, &dismissed));
    // Far longer than the 240 ms of d's exit. If d's pending close were still in force, it would
    // shut the window that e now uses.
    desktop.advance(1s);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("e"));
    EXPECT_TRUE(panels.isVisible());
    EXPECT_EQ(dismissed, 2);
}

// The instant style closes the window inside the call and leaves no dismissal pending, even when
// an animated hide is asked for. That differs from an animation speed without an exit, where the
// close is still scheduled for a later turn.
TEST_F(PanelCoordinatorTest, an_animated_hide_of_an_instant_panel_closes_at_once) {
    SettingsStore::write(SettingsKeys::panelPresentationStyle(), PanelPresentationStyle::instant);
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    EXPECT_FALSE(panels.presentationAnimates());
    panels.hide(true, false);
    EXPECT_FALSE(panels.isVisible());
    EXPECT_FALSE(panels.isDismissalPending());
}

// The token goes back during the hide itself, although the exit is still playing. From then on
// only the grace of 0.3 s, announced before the token went, bridges the gap for the dock.
TEST_F(PanelCoordinatorTest, the_dock_counts_the_panel_as_open_for_the_grace_after_it_hides) {
    RecordingOpenPanels open;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"));
    shown.expansionController = &open;
    panels.show(std::move(shown));
    panels.hide(true, false);
    EXPECT_TRUE(open.open.empty());
    EXPECT_EQ(open.graces, std::vector<double>{0.3});
}

// A panel shown with empty content is ordered front but not mapped: its frame is a point at the
// anchor's centre, 100 + 24 and 10 + 24. The first real size maps it at its proper place, and the
// presentation becomes ready only after that.
TEST_F(PanelCoordinatorTest, the_panel_window_maps_only_with_its_first_real_frame_as_an_override_redirect_popup) {
    QWidget* content = nullptr;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), {100, 10, 48, 48}, nullptr, &content);
    content->setFixedSize(0, 0);
    panels.show(std::move(shown));
    // winId() gives the widget a native window if it has none yet, so an id can be looked up in
    // the overlay layer before anything is on screen.
    const auto window = platform::WindowId(panels.winId());
    EXPECT_TRUE(desktop.overlayLayer().isPanelWindow(window));
    EXPECT_EQ(desktop.overlayLayer().stackingRank(window), platform::OverlayLayer::panelRank(0));
    // Ordered front at the anchor's centre with a zero size: bookkeeping, not a window on the screen.
    EXPECT_TRUE(panels.isOrderedFront());
    EXPECT_FALSE(panels.isOnScreen());
    EXPECT_FALSE(panels.windowHandle() && panels.windowHandle()->isVisible());
    EXPECT_EQ(panels.frame(), QRectF(QPointF(124, 34), QSizeF(0, 0)));
    ASSERT_TRUE(panels.presentationState());
    EXPECT_FALSE(panels.presentationState()->isPresentationReady());

    content->setFixedSize(300, 120);
    desktop.settle();
    EXPECT_TRUE(panels.isOnScreen());
    EXPECT_TRUE(panels.windowHandle()->isVisible());
    EXPECT_EQ(panels.geometry(), QRect(0, 800 - 58 - 4 - 120, 300, 120));
    EXPECT_TRUE(panels.presentationState()->isPresentationReady()) << "one turn after the first frame";
}

// A show by itself leaves the focus with the other client. The request is sent to the content and
// finds its way out to the panel around it, whose answer is the return value. The focus is back
// with window 42 as soon as hide() returns, not only after the exit.
TEST_F(PanelCoordinatorTest, the_panel_takes_the_keyboard_only_when_asked_and_gives_it_back_when_it_hides) {
    platform::sim::SimKeyFocus& keyboard = desktop.keyFocus();
    keyboard.setFocusedWindow(42); // another client's window
    QWidget* content = nullptr;
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}, nullptr, &content));
    EXPECT_FALSE(keyboard.holder());
    EXPECT_TRUE(PanelKeyboardRequest::send(content)) << "the panel answers that it took the keyboard";
    EXPECT_EQ(keyboard.holder(), platform::WindowId(panels.winId()));
    EXPECT_TRUE(panels.holdsKeyboard());
    panels.hide(true, false);
    EXPECT_FALSE(keyboard.holder());
    EXPECT_EQ(keyboard.focusedWindow(), 42u);
}

TEST_F(PanelCoordinatorTest, a_child_panel_takes_the_keyboard_when_asked_or_clicked_and_gives_it_back_as_it_goes) {
    platform::sim::SimKeyFocus& keyboard = desktop.keyFocus();
    keyboard.setFocusedWindow(42);
    QWidget* content = nullptr;
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}, nullptr, &content));
    // Opens a child at depth 0 and waits for its first size, because a child does not count as
    // visible before that.
    const auto openChild = [&] {
        auto* child = new QWidget;
        child->setFixedSize(200, 150);
        panels.presentChildPanel(0, child);
        EXPECT_TRUE(desktop.settle());
        EXPECT_TRUE(panels.isChildPanelVisible(0));
        return child;
    };
    // Dereferences the optional list of windows, so it may be called only while a child is
    // visible.
    const auto childWindow = [&] { return platform::WindowId(panels.visibleChildPanelWindows()->first()->winId()); };

    // The panel holds the keyboard before the child does. That makes the later check meaningful:
    // when the child goes, the focus returns to window 42 and not to the panel in between.
    ASSERT_TRUE(PanelKeyboardRequest::send(content));
    QWidget* child = openChild();
    EXPECT_TRUE(PanelKeyboardRequest::send(child)) << "the child answers that it took the keyboard";
    EXPECT_EQ(keyboard.holder(), childWindow());
    EXPECT_FALSE(panels.holdsKeyboard());
    panels.dismissChildPanels(false, 0);
    EXPECT_FALSE(keyboard.holder());
    EXPECT_EQ(keyboard.focusedWindow(), 42u) << "back to the holder from before the panel";

    // A click in a child takes it too; the hide gives it back while the child still plays its exit.
    openChild();
    // Sent to the child's native window rather than to a widget, so the press enters where one
    // from the platform would.
    QTest::mousePress(panels.visibleChildPanelWindows()->first()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(keyboard.holder(), childWindow());
    panels.hide(true, false);
    EXPECT_FALSE(keyboard.holder());
    EXPECT_EQ(keyboard.focusedWindow(), 42u);
}

// The nesting from the outside in is wrapper, DismissalContainer, content, and the limit on the
// height has to reach the innermost widget through the environment.
TEST_F(PanelCoordinatorTest, the_content_sits_in_the_wrapper_clamped_to_the_panels_largest_size_and_scrolls_there) {
    QWidget* content = nullptr;
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"), {400, 10, 48, 48}, nullptr, &content);
    content->setFixedSize(300, 2000);
    shown.allowsScrolling = true;
    panels.show(std::move(shown));
    auto* wrapper = qobject_cast<PanelContentWrapper*>(panels.contentView());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->content(), panels.currentContainer());
    EXPECT_EQ(panels.currentPanel(), content);
    // An absent limit becomes an invalid size with a height of -1. The frame comparison below then
    // fails, while reading an empty optional would be undefined.
    const QSizeF largest = panels.maxContentSize().value_or(QSizeF());
    ASSERT_LT(largest.height(), 2000);
    EXPECT_EQ(panels.frame().size(), QSizeF(300, largest.height())) << "placed at once, within the show";
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(content), largest.height());
    // The clamped frame is checked before this on purpose, as it has to be right within the show.
    // The scroll range needs the pending layout to run first.
    ASSERT_TRUE(desktop.settle());
    QScrollBar* bar = wrapper->scrollView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "what does not fit scrolls";
    bar->setValue(bar->maximum());
    EXPECT_EQ(bar->value(), bar->maximum());
    panels.hide(false, false);
    EXPECT_FALSE(panels.contentView());
}

// The panel's frame is at 274, 62 with a size of 300 x 120. The child begins at 274 + 300 + 4 =
// 578, and its height of 150 is centred on the row at 162, which puts its lower edge at 87.
TEST_F(PanelCoordinatorTest,
       a_child_panel_opens_wrapped_on_its_backing_beside_the_panel_moves_with_it_and_goes_with_it) {
    panels.show(request(QStringLiteral("a"), {400, 10, 48, 48}));
    const QRectF main = panels.frame();
    auto* content = new QWidget;
    content->setFixedSize(200, 150);
    panels.presentChildPanel(0, false, main.y() + 100, QStringLiteral("row"), content);
    EXPECT_FALSE(panels.isChildPanelVisible(0)) << "it shows with its first size";
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(panels.isChildPanelVisible(0));

    // To the right of the panel, 4 points away, centred on the row 100 points above the panel's bottom.
    const QRectF placed(main.right() + 4, main.y() + 100 - 75, 200, 150);
    const QList<QWidget*> windows = panels.visibleChildPanelWindows().value_or(QList<QWidget*>());
    ASSERT_EQ(windows.size(), 1);
    auto* window = qobject_cast<ChildPanelWindow*>(windows[0]);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), placed);
    auto* wrapper = qobject_cast<PanelContentWrapper*>(window->contentView());
    ASSERT_TRUE(wrapper) << "the content sits in the panel wrapper";
    EXPECT_EQ(wrapper->content(), content);
    EXPECT_TRUE(wrapper->inputs().allowsScrolling);
    EXPECT_FALSE(wrapper->inputs().showsBackground);
    // The backing is a window of its own behind the child, since the wrapper draws no background
    // here. It has to share the child's frame exactly and disappear together with it.
    FloatingNSWindow* backing = panels.childPanels().record(0)->backgroundAttachment->backgroundWindow();
    EXPECT_TRUE(backing->isVisible());
    EXPECT_EQ(backing->frame(), placed);
    EXPECT_TRUE(panels.isChildPanelOpen(0, QStringLiteral("row")));
    // The depth alone is not enough: the key has to match as well, so a row can ask whether the
    // open child is its own.
    EXPECT_FALSE(panels.isChildPanelOpen(0, QStringLiteral("another row")));
    EXPECT_EQ(panels.visibleChildPanelsFrame(), placed);

    SettingsStore::write(SettingsKeys::panelColorScheme(), PanelColorSchemeOverride::dark);
    panels.applyAppearance();
    EXPECT_EQ(window->appearance(), platform::ColorScheme::dark);

    // Before the entrance the panel moves with its anchor at once, and the child with it.
    panels.updateAnchorRect({500, 10, 48, 48});
    EXPECT_EQ(panels.frame(), main.translated(100, 0));
    EXPECT_EQ(window->frame(), placed.translated(100, 0));

    panels.hide(false, false);
    EXPECT_FALSE(panels.isChildPanelVisible(0));
    EXPECT_FALSE(panels.visibleChildPanelWindows());
    EXPECT_TRUE(panels.childPanelOwners().byDepth().empty());
    EXPECT_FALSE(backing->isVisible());
}

// The pin builds its own content with the given function and does not take over the widget of the
// panel, which is on its way out. With the panel at 274, 62 and 300 x 120 in size, the pin of 200
// x 100 starts at 424 - 100 = 324 and 182 - 100 = 82.
TEST_F(PanelCoordinatorTest, a_pin_from_the_panel_starts_where_it_stood_hides_it_and_follows_the_hosts_space_and_look) {
    int dismissed = 0;
    panels.show(request(QStringLiteral("agenda"), {400, 10, 48, 48}, &dismissed));
    // Remembered before pinning, because pinning hides the panel and the expected place is derived
    // from where it stood.
    const QRectF stood = panels.frame();
    ASSERT_TRUE(panels.pins());
    const PinnablePanel agenda{QStringLiteral("agenda"), [] {
                                   auto* content = new QWidget;
                                   content->setFixedSize(200, 100);
                                   return content;
                               }};
    PanelPinContextMenuModifier::pinFromPanel(*panels.pins(), agenda, PanelPinDestination::screen);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(panels.currentlyDisplayedID()) << "pinning hides the floating panel";
    EXPECT_EQ(dismissed, 1);
    PinnedPanelWindow* pin = panels.pins()->screenWindow(QStringLiteral("agenda"));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->frame(), QRectF(stood.center().x() - 100, stood.y() + stood.height() - 100, 200, 100))
        << "top edges level, centred on the panel";

    paneforge::WindowOverlaySpace space(desktop.platform(), 20);
    // The pin was already open when the host got its space, so this shows that existing windows
    // are moved over and not only later ones.
    panels.setOverlaySpace(&space);
    EXPECT_EQ(desktop.overlayLayer().layerOf(platform::WindowId(pin->winId())), space.id());
    SettingsStore::write(SettingsKeys::panelColorScheme(), PanelColorSchemeOverride::dark);
    panels.applyAppearance();
    EXPECT_EQ(pin->appearance(), platform::ColorScheme::dark);
    panels.pins()->unpin(QStringLiteral("agenda"));
    // The coordinator was given the address of a local that dies at the end of this test, before
    // the fixture does. The space is taken away again so that it is not used after that.
    panels.setOverlaySpace(nullptr);
}

// The host goes before the platform, as at shutdown: children still in their exit go with it, and nothing of them
// is left to the scheduler, which goes after the overlay layer they would leave.
TEST(PanelCoordinatorTeardownTest, children_still_in_their_exit_go_with_the_host) {
    test::TemporarySettingsStore store;
    // Host and desktop are held by unique_ptrs instead of fixture members, so the test decides
    // when each of them goes and can look at the windows in between.
    auto desktop = std::make_unique<platform::sim::SimDesktop>();
    platform::DisplayInfo screen;
    screen.frame = {0, 0, 1000, 800};
    screen.visibleFrame = screen.frame;
    screen.isMain = true;
    desktop->addDisplay(screen);
    auto panels = std::make_unique<PanelCoordinator>(desktop->platform());
    PanelCoordinator::ShowRequest shown;
    shown.id = QStringLiteral("a");
    auto* content = new QWidget;
    content->setFixedSize(300, 120);
    shown.content = new DismissalContainer(desktop->platform(), {}, content);
    shown.anchorRect = {400, 10, 48, 48};
    shown.screen = screen;
    panels->show(std::move(shown));
    auto* child = new QWidget;
    child->setFixedSize(200, 150);
    panels->presentChildPanel(0, child);
    ASSERT_TRUE(desktop->settle());
    ASSERT_TRUE(panels->isChildPanelVisible(0));
    // Starts the child's animated exit, and no time is advanced afterwards. The exit is therefore
    // still under way when the host is destroyed.
    panels->dismissChildPanels(true, 0);

    panels.reset();
    // topLevelWidgets() also lists hidden windows. A child that was merely hidden by the teardown,
    // and not deleted, would be found here.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* window) { return qobject_cast<ChildPanelWindow*>(window); }));
    // Destroying the desktop is part of the test: a callback left in the scheduler by the child's
    // exit would meet an overlay layer that is already gone.
    desktop.reset();
}

} // namespace
} // namespace quayline
