/*
 * Checks the geometry and state rules behind hiding, padding, aligning and hovering the dock, and
 * behind its tooltips and shelf expansion, without making a window or a display. The layout rules
 * are plain functions: a case goes in and an offset, margin or rectangle comes out. The objects
 * with state get the time as an argument or their surroundings as callbacks, which the tests
 * replace with counters and lists of calls, so that the order of effects can be compared as well
 * as the effects. ContainerLayoutTest works on settings that are loaded once and then changed in
 * memory.
 */
#include "dock/icon/TooltipGate.h"
#include "dock/windows/AutoHideOverlay.h"
#include "dock/windows/AutoHideSlideModifier.h"
#include "dock/windows/AutoHideVisibilityObserver.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/ExpansionStateObserver.h"
#include "dock/windows/LateralPaddingModifier.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// One row of arguments for slideOffset with the offset expected from them. Y grows downward, so a
// bottom dock leaves with a positive y and a top dock with a negative one.
struct OffsetCase {
    DockPosition position;
    QRectF frame;
    double edgePadding;
    double iconSize;
    QPointF offset;
};

class SlideOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(SlideOffsetTest, MovesOutThroughTheDockEdge) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(AutoHideSlideModifier::slideOffset(c.position, c.frame, c.edgePadding, c.iconSize), c.offset);
}

// The way out is longer than the bar is thick: 84 for a bar 64 high with padding 4, and 98 for a
// bar 70 wide with padding 8. Opposite edges give the same distance with the sign turned.
INSTANTIATE_TEST_SUITE_P(Cases, SlideOffsetTest,
                         testing::Values(OffsetCase{DockPosition::bottom, {0, 0, 600, 64}, 4, 48, {0, 84}},
                                         // Before the first layout the icon size is the least distance.
                                         OffsetCase{DockPosition::bottom, {}, 4, 48, {0, 48}},
                                         OffsetCase{DockPosition::left, {0, 0, 70, 500}, 8, 60, {-98, 0}},
                                         OffsetCase{DockPosition::right, {0, 0, 70, 500}, 8, 60, {98, 0}},
                                         OffsetCase{DockPosition::top, {0, 0, 600, 64}, 4, 48, {0, -84}}));

TEST(AutoHideSlideModifierTest, ADockThatStartsHiddenIsPlacedAwayUnseenUntilItsFirstFrame) {
    AutoHideSlideModifier::Inputs inputs{.shouldAutoHide = true, .edgePadding = 4, .iconSize = 48};
    // Auto-hide is on and the dock starts out not visible, so it begins slid away. There is no
    // frame yet, which makes the offset the icon size of 48.
    AutoHideSlideModifier slide(inputs, false);
    EXPECT_EQ(slide.offset({}, 0), QPointF(0, 48));
    EXPECT_EQ(slide.opacity(), 0);
    EXPECT_FALSE(slide.hitTestingEnabled());

    // A show before the first layout is instant.
    slide.update(inputs, true, false, 1, 0);
    EXPECT_FALSE(slide.isMoving(0));
    // Hidden again, so that the first frame below meets a dock that is away.
    slide.update(inputs, false, false, 1, 0);

    // The first real frame moves the resting place from 48 to 84. The opacity is 0 until then, so
    // the jump between the two is not seen.
    slide.frameChanged(QRectF(0, 0, 600, 64));
    EXPECT_TRUE(slide.hasAppeared());
    EXPECT_EQ(slide.opacity(), 1);
    EXPECT_EQ(slide.offset(QRectF(0, 0, 600, 64), 0), QPointF(0, 84));
    slide.frameChanged(QRectF());
    EXPECT_TRUE(slide.hasAppeared()) << "never goes back";

    // The first reveal after that is animated; one without animation stays instant.
    slide.update(inputs, true, false, 1, 10);
    EXPECT_TRUE(slide.isMoving(10.1));
    EXPECT_FALSE(slide.isMoving(10.4));
    slide.update(inputs, false, true, 1, 11);
    EXPECT_FALSE(slide.isMoving(11));
    EXPECT_EQ(slide.offset(QRectF(0, 0, 600, 64), 11), QPointF(0, 84));
}

TEST(AutoHideVisibilityObserverTest, ReportsOnlyRealChangesAndTheSlideBeforeTheVisibility) {
    std::vector<QString> calls;
    // The starting pair is auto-hide on and not visible, which counts as slid. In the steps below
    // the slid value is that of shouldAutoHide and not isVisible: (true, false) gives true, while
    // (false, false), (false, true) and (true, true) give false.
    AutoHideVisibilityObserver observer(
        true, false, [&](bool slid) { calls.push_back(slid ? "slid" : "back"); }, [&] { calls.push_back("visible"); });
    observer.update(true, false);
    EXPECT_TRUE(calls.empty());
    // shouldAutoHide alone: the slide value only.
    observer.update(false, false);
    EXPECT_EQ(calls, (std::vector<QString>{"back"}));
    // isVisible while hiding does not apply: the visibility only.
    calls.clear();
    observer.update(false, true);
    EXPECT_EQ(calls, (std::vector<QString>{"visible"}));
    // Both.
    calls.clear();
    // Reports nothing: coming from (false, true), the visibility stays the same and the slid value
    // is still false. The next update changes both, and so the two calls come from it.
    observer.update(true, true);
    observer.update(true, false);
    EXPECT_EQ(calls, (std::vector<QString>{"slid", "visible"}));
}

struct PaddingCase {
    const char* name;
    // The values in the braces are the position, the taskbar style, whether the dock is pinned,
    // the pinned end, the pin offset, the margin for unpinned ends and the edge padding.
    LateralPaddingModifier modifier;
    QMarginsF insets;
};

class LateralPaddingTest : public testing::TestWithParam<PaddingCase> {};

TEST_P(LateralPaddingTest, InsetsTheEndsAlongTheEdge) {
    EXPECT_EQ(GetParam().modifier.insets(), GetParam().insets);
}

// The insets lie along the dock's edge, so a left dock gets them at the top and bottom and a
// bottom dock at the left and right. A pinned dock has its offset at the pinned end and the edge
// padding at the other: the footer of a left dock is its bottom, hence 4 above and 120 below.
// Unpinned, both ends get the margin of 8; the taskbar takes its edge padding of 6 at both ends
// instead.
INSTANTIATE_TEST_SUITE_P(Cases, LateralPaddingTest,
                         testing::Values(PaddingCase{"leftFooter",
                                                     {DockPosition::left, false, true, DockPinEnd::footer, 120, 8, 4},
                                                     QMarginsF(0, 4, 0, 120)},
                                         PaddingCase{"leftUnpinned",
                                                     {DockPosition::left, false, false, DockPinEnd::footer, 120, 8, 4},
                                                     QMarginsF(0, 8, 0, 8)},
                                         PaddingCase{"bottomHeader",
                                                     {DockPosition::bottom, false, true, DockPinEnd::header, 100, 0, 4},
                                                     QMarginsF(100, 0, 4, 0)},
                                         // Taskbar ignores pinning.
                                         PaddingCase{"taskbarPinned",
                                                     {DockPosition::bottom, true, true, DockPinEnd::header, 100, 8, 6},
                                                     QMarginsF(6, 0, 6, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

class ContainerLayoutTest : public testing::Test {
protected:
    ContainerLayoutTest()
        : settings(DockSettings::load()) {
        settings.screenMargin = 0;
        settings.pinEnabled = false;
        settings.dockStyle = DockStyle::floating;
        settings.edgePadding = 4;
    }
    // Declared before settings because members are built in this order, and load() must run when
    // the temporary store is already there.
    test::TemporarySettingsStore store;
    DockSettings settings;
};

TEST_F(ContainerLayoutTest, AvailableRowLengthFollowsStylePinAndMargins) {
    const QString id = QStringLiteral("display");
    EXPECT_EQ(DockContainerView::availableRowLength(settings, id, 1512), 1512);
    settings.pinEnabled = true;
    settings.pinOffset = 100;
    // The pin offset and the edge padding at the free end come off: 1512 - 100 - 4 = 1408.
    EXPECT_EQ(DockContainerView::availableRowLength(settings, id, 1512), 1408);
    // The display's own offset goes before the general 100 and is held between 0 and half the
    // length. 2000 becomes 756, which leaves 1512 - 756 - 4 = 752, and -20 becomes 0.
    settings.displayDockPinOffsetMapping[id] = 2000;
    EXPECT_EQ(DockContainerView::effectivePinOffset(settings, id, 1512), 756);
    EXPECT_EQ(DockContainerView::availableRowLength(settings, id, 1512), 752);
    settings.displayDockPinOffsetMapping[id] = -20;
    EXPECT_EQ(DockContainerView::effectivePinOffset(settings, id, 1512), 0);
    settings.dockStyle = DockStyle::taskbar;
    // The taskbar ignores the pin, though it is still enabled, and gives up the padding of 4 at
    // both ends: 1512 - 8 = 1504.
    EXPECT_EQ(DockContainerView::availableRowLength(settings, id, 1512), 1504);
    settings.dockStyle = DockStyle::floating;
    settings.pinEnabled = false;
    settings.screenMargin = 10;
    // A floating dock without a pin loses the screen margin at both ends: 1512 - 20 = 1492. With
    // the margin of 0 at the start it had the whole length.
    EXPECT_EQ(DockContainerView::availableRowLength(settings, id, 1512), 1492);
}

// One flag is the screen edge the dock sits on, the other its place along that edge. Header and
// footer are the top and bottom of a side dock, and footer is the right end of a bottom dock. The
// taskbar is centred even with a pin set.
TEST_F(ContainerLayoutTest, AlignmentPutsAPinnedDockInItsCorner) {
    using enum DockPosition;
    settings.pinEnabled = true;
    settings.pinEnd = DockPinEnd::footer;
    EXPECT_EQ(DockContainerView::dockAlignment(settings, left), Qt::AlignBottom | Qt::AlignLeft);
    EXPECT_EQ(DockContainerView::dockAlignment(settings, bottom), Qt::AlignBottom | Qt::AlignRight);
    settings.pinEnd = DockPinEnd::header;
    EXPECT_EQ(DockContainerView::dockAlignment(settings, left), Qt::AlignTop | Qt::AlignLeft);
    EXPECT_EQ(DockContainerView::dockAlignment(settings, right), Qt::AlignTop | Qt::AlignRight);
    settings.dockStyle = DockStyle::taskbar;
    EXPECT_EQ(DockContainerView::dockAlignment(settings, bottom), Qt::AlignBottom | Qt::AlignHCenter);
    EXPECT_EQ(DockContainerView::dockAlignment(settings, right), Qt::AlignVCenter | Qt::AlignRight);
}

TEST_F(ContainerLayoutTest, TheBarRestsAtTheEdgePaddingAboveTheScreenEdge) {
    const QRectF container(0, 0, 1440, 300);
    settings.dockPosition = DockPosition::bottom;
    // Centred along the edge, (1440 - 200) / 2 = 620, and lifted by the padding of 4: 300 - 4 - 64
    // = 232.
    EXPECT_EQ(DockContainerView::restingBarRect(container, {200, 64}, settings, "d"), QRectF(620, 232, 200, 64));
    settings.dockPosition = DockPosition::left;
    settings.pinEnabled = true;
    settings.pinEnd = DockPinEnd::footer;
    settings.pinOffset = 120;
    // The footer offset counts from the lower end, so the top is 300 - 120 - 100 = 80; x is the
    // padding.
    EXPECT_EQ(DockContainerView::restingBarRect(container, {64, 100}, settings, "d"), QRectF(4, 80, 64, 100));
}

TEST(AutoHideOverlayTest, TheHoverStripSpansTheDockOnlyWhenAsked) {
    const QRectF container(0, 0, 1440, 300);
    // The strip lies against the outer edge, 300 - 0.5 = 299.5, and takes x and width from the bar
    // because the last argument is true. With false it spans the whole container and needs no bar
    // frame.
    EXPECT_EQ(AutoHideOverlay::hoverStripRect(container, DockPosition::bottom, QRectF(620, 232, 200, 64), 0.5, true),
              QRectF(620, 299.5, 200, 0.5));
    EXPECT_EQ(AutoHideOverlay::hoverStripRect(container, DockPosition::bottom, QRectF(), 1, true).width(), 0)
        << "nothing reveals the dock until its frame is known";
    EXPECT_EQ(AutoHideOverlay::hoverStripRect(container, DockPosition::bottom, QRectF(), 1, false),
              QRectF(0, 299, 1440, 1));
    // On a side dock the strip follows the bar's y and height, and its thickness is taken from the
    // right: 1440 - 1 = 1439.
    EXPECT_EQ(AutoHideOverlay::hoverStripRect(container, DockPosition::right, QRectF(1370, 100, 70, 100), 1, true),
              QRectF(1439, 100, 1, 100));
    EXPECT_EQ(AutoHideOverlay::dragZoneRect(container, DockPosition::left), QRectF(0, 0, 30, 300));
}

TEST(TooltipGateTest, ReadsTheConditionsInOrderAndStopsAtTheFirstThatFails) {
    int reads = 0;
    TooltipGate gate{.enableTooltips = false,
                     .hasOpenPopover = [&] { return ++reads, false; },
                     .isShelfOpen = [&] { return ++reads, false; },
                     .navigationRequestsPanel = [&] { return ++reads, true; }};
    EXPECT_FALSE(gate.mayShow());
    EXPECT_EQ(reads, 0) << "tooltips off reads nothing else";
    gate.enableTooltips = true;
    // No popover and no shelf is open, but navigation asks for the panel, and that one condition
    // is enough to withhold the text.
    EXPECT_EQ(gate.gated(std::optional<QString>("Files")), std::nullopt);
    EXPECT_TRUE(gate.dismissesWithoutGrace());
    gate.navigationRequestsPanel = [] { return false; };
    EXPECT_EQ(gate.gated(std::optional<QString>("Files")), std::optional<QString>("Files"));
    // Faded content blocks the tooltip although the other conditions have just let it through.
    gate.isContentFaded = true;
    EXPECT_FALSE(gate.mayShow());
}

TEST(ExpansionStateObserverTest, OpeningTheShelfHidesThePanelAndPausesMagnification) {
    std::vector<QString> calls;
    // Backs the two position callbacks below. The setter overwrites without a check, so keeping
    // the first position is up to the observer.
    std::optional<QPointF> pausePosition;
    QPointF pointer(10, 10);
    ExpansionStateObserver::Magnification magnification{
        .setEdgeZoneDisabled = [&](bool on) { calls.push_back(on ? "edgeOff" : "edgeOn"); },
        .beginExpansionAnimation =
            [&](double seconds, std::optional<double> spring) {
                calls.push_back(
                    QString("expansion %1 %2").arg(seconds).arg(spring ? QString::number(*spring) : "none"));
            },
        .setFileTrayOpenPause = [&](bool on) { calls.push_back(on ? "trayPause" : "trayResume"); },
        .setExpansionGesturePause = [&](bool on) { calls.push_back(on ? "gesturePause" : "gestureResume"); },
        .expansionPauseMousePos = [&] { return pausePosition; },
        .setExpansionPauseMousePos = [&](QPointF p) { pausePosition = p; },
        .markPaused = [&] { calls.push_back("markPaused"); }};
    ExpansionStateObserver::Handlers handlers{.hidePanelAnimated = [&] { calls.push_back("hidePanel"); },
                                              .pointerLocation = [&] { return std::optional(pointer); },
                                              .onPopoverDismissed = [&] { calls.push_back("dismissed"); },
                                              .onExpansionChanged = [&] { calls.push_back("changed"); },
                                              .onTransitionEnded = [&] { calls.push_back("ended"); }};
    ExpansionStateObserver observer(magnification, handlers);

    // The edge zone and the panel are dealt with before the animation begins, and the general
    // change callback comes last. Opening passes a spring of 0.28.
    observer.stateChanged(true, 1);
    EXPECT_EQ(calls, (std::vector<QString>{"edgeOff", "hidePanel", "expansion 0.3 0.28", "trayPause", "changed"}));
    calls.clear();
    observer.stateChanged(false, 4);
    // Closing undoes the two pauses but has no panel to hide and passes no spring, which the
    // recorder writes as none.
    EXPECT_EQ(calls, (std::vector<QString>{"edgeOn", "expansion 0.3 none", "trayResume", "changed"}));

    // Two gestures: the first position stays.
    observer.gestureActiveChanged(true);
    pointer = QPointF(50, 50);
    observer.gestureActiveChanged(true);
    EXPECT_EQ(pausePosition, QPointF(10, 10));

    // Drops what the gestures recorded, so the list below holds the popover and transition calls
    // alone.
    calls.clear();
    observer.hasOpenPopoverChanged(true);
    observer.hasOpenPopoverChanged(false);
    observer.transitioningChanged(true);
    observer.transitioningChanged(false);
    // Four changes leave two entries: going on and off again reports once for the popover and once
    // for the transition.
    EXPECT_EQ(calls, (std::vector<QString>{"dismissed", "ended"}));
}

} // namespace
} // namespace quayline
