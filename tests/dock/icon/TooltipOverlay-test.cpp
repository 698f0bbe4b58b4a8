/*
 * Follows the tooltip pill from its position to its disappearance. Static offset tests come first;
 * then a fixture drives one overlay on virtual time, where a request shows a pill, its withdrawal
 * starts a grace of 0.28 seconds, and a fade of 0.4 seconds follows before the pill is cleared. A
 * counter of placements tells a pill that was kept or slid from one that was placed anew. The gate
 * and the host are tested as feeders of the same overlay, and the last tests cover the identity
 * and shortening of names.
 */
#include "dock/icon/DockIcon.h"
#include "dock/icon/DockTooltipHost.h"
#include "dock/icon/TooltipGate.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/magnification/DockMagnificationState.h"
#include "kit/DockAccentColor.h"
#include "kit/TooltipAnchorKey.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsShownText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {
namespace {

// Rounding to whole nanoseconds keeps the steps exact: 0.27 and 0.01 add up to precisely 0.28. A
// truncating cast could land one nanosecond short of a deadline.
std::chrono::nanoseconds seconds(double value) {
    return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(value));
}

// The default anchor has its middle at x = 124 and its lower edge at y = 98; the expected offsets
// below are counted from these.
TooltipData item(const char* name, QRectF anchor = {100, 50, 48, 48}) {
    TooltipData data;
    data.name = QString::fromUtf8(name);
    data.anchor = anchor;
    data.iconSize = 48;
    return data;
}

// The visible frame is 25 shorter than the screen, so a clamp against the wrong one of the two
// would show in the side dock cases.
TooltipOverlay::Inputs bottomDock() {
    TooltipOverlay::Inputs inputs;
    inputs.dockPosition = DockPosition::bottom;
    inputs.screen.frame = {0, 0, 1440, 900};
    inputs.screen.visibleFrame = {0, 0, 1440, 875};
    inputs.textSize = 12;
    inputs.dockEdgePadding = 4;
    return inputs;
}

// Where the pill stands: the magnified icon, the gap and the clamp along the dock.
TEST(TooltipPillOffsetTest, stands_above_the_magnified_icon_of_a_bottom_dock) {
    // The icon grows away from the dock edge: 48 × 1.6 = 76.8, with the lower edge staying at 98
    // and the middle at 124.
    TooltipData data = item("Mail");
    data.isMagnified = true;
    data.maxScale = 1.6;
    const QPointF offset = TooltipOverlay::pillOffset(data, bottomDock(), {84, 30}, {0, 0});
    // The magnified rectangle is (85.6, 21.2, 76.8, 76.8).
    EXPECT_NEAR(offset.x(), 82, 1e-9);
    // 21.2 − 30 for the pill's height leaves −8.8, and the gap of 8 plus the edge padding of 4
    // gives −20.8. Horizontally it is 124 − 84 / 2 = 82.
    EXPECT_NEAR(offset.y(), -20.8, 1e-9);
}

// A row sets up the possible sources of scale and nudge together, so that the expected pair shows
// which one wins.
struct MagnificationSource {
    const char* name;
    QString anchorId;
    std::optional<TooltipOverlay::SlotTransform> slot;
    bool isMagnified;
    bool withState; // nearest scale 1.25, nudge 10
    double expectedScale;
    double expectedNudge;
};

class TooltipMagnificationSourceTest : public ::testing::TestWithParam<MagnificationSource> {};

TEST_P(TooltipMagnificationSourceTest, picks_the_scale_and_nudge_of_the_anchored_icon) {
    const MagnificationSource& row = GetParam();
    DockMagnificationState state;
    state.setNearestScale(1.25);
    state.setNearestNudge(10);
    TooltipOverlay::Inputs inputs = bottomDock();
    // Without the edge padding the gap is the plain 8 used in the formula below.
    inputs.dockEdgePadding = 0;
    if (row.withState) inputs.magnificationState = &state;
    // The slot answers for whatever id it is asked about, so a row with an empty id proves that
    // the slot is not consulted.
    inputs.slotTransform = [&](const QString&) { return row.slot; };
    TooltipData data = item("Mail");
    data.anchorId = row.anchorId;
    data.isMagnified = row.isMagnified;
    data.maxScale = 1.6;
    const QPointF offset = TooltipOverlay::pillOffset(data, inputs, {40, 20}, {0, 0});
    // Bottom dock: x = midX + nudge − W/2, y = maxY − scale·h − gap − H.
    EXPECT_NEAR(offset.x(), 124 + row.expectedNudge - 20, 1e-9);
    EXPECT_NEAR(offset.y(), 98 - row.expectedScale * 48 - 8 - 20, 1e-9);
}

// A slot that is really magnifying wins, even over an unflagged item. A scale of 1.0005 counts as
// at rest, and its nudge of 0.3 is dropped too. Then the flag decides: flagged items take the
// shared state's 1.25 and 10, or the item's own 1.6 without a nudge if there is no state;
// unflagged ones stay at 1. For the first row y is 98 − 67.2 − 8 − 20 = 2.8.
INSTANTIATE_TEST_SUITE_P(
    Sources, TooltipMagnificationSourceTest,
    ::testing::Values(MagnificationSource{"magnifyingSlot", "slot", TooltipOverlay::SlotTransform{1.4, 6}, false, true,
                                          1.4, 6},
                      MagnificationSource{"slotAtRestFallsBackToFlag", "slot",
                                          TooltipOverlay::SlotTransform{1.0005, 0.3}, true, false, 1.6, 0},
                      MagnificationSource{"slotAtRestNotMagnified", "slot", TooltipOverlay::SlotTransform{1.0005, 0.3},
                                          false, true, 1, 0},
                      MagnificationSource{"emptyAnchorIdIgnoresSlots", "", TooltipOverlay::SlotTransform{1.4, 6}, true,
                                          true, 1.25, 10},
                      MagnificationSource{"magnifiedWithState", "noSlot", std::nullopt, true, true, 1.25, 10},
                      MagnificationSource{"magnifiedWithoutState", "noSlot", std::nullopt, true, false, 1.6, 0},
                      MagnificationSource{"notMagnified", "noSlot", std::nullopt, false, true, 1, 0}),
    [](const auto& info) { return info.param.name; });

// The origin is where the overlay sits on the screen; anchor and expected offset are in the
// overlay's own coordinates.
struct ClampCase {
    const char* name;
    DockPosition position;
    QRectF anchor;
    QPointF origin;
    QPointF expected;
};

class TooltipClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(TooltipClampTest, keeps_the_pill_four_points_inside_the_visible_frame_along_the_dock_only) {
    TooltipOverlay::Inputs inputs = bottomDock();
    inputs.dockPosition = GetParam().position;
    inputs.dockEdgePadding = 0;
    const QPointF offset =
        TooltipOverlay::pillOffset(item("Mail", GetParam().anchor), inputs, {100, 30}, GetParam().origin);
    EXPECT_NEAR(offset.x(), GetParam().expected.x(), 1e-9);
    EXPECT_NEAR(offset.y(), GetParam().expected.y(), 1e-9);
}

// The first pill would start at 24 − 50 = −26 and is held at 4. With the overlay at 20 the same
// screen position is 4 − 20 = −16 inside it. On the right the limit is 1440 − 100 − 4 = 1336, at
// the bottom of a left dock 875 − 30 − 4 = 841. In the last row x = 100 − 8 − 100 = −8 stays
// negative, because the clamp works along the dock and not across it.
INSTANTIATE_TEST_SUITE_P(
    Ends, TooltipClampTest,
    ::testing::Values(
        // Bottom: y = 50 − 8 − 30 = 12 whatever the clamp does.
        ClampCase{"bottomLeftEnd", DockPosition::bottom, {0, 50, 48, 48}, {0, 0}, {4, 12}},
        ClampCase{"bottomLeftEndOfAnOffsetOverlay", DockPosition::bottom, {0, 50, 48, 48}, {20, 0}, {-16, 12}},
        ClampCase{"bottomRightEnd", DockPosition::bottom, {1400, 50, 48, 48}, {0, 0}, {1336, 12}},
        ClampCase{"bottomInside", DockPosition::bottom, {600, 50, 48, 48}, {0, 0}, {574, 12}},
        // Left: x = 48 + 8; y clamped into 875.
        ClampCase{"leftTopEnd", DockPosition::left, {0, -20, 48, 48}, {0, 0}, {56, 4}},
        ClampCase{"leftBottomEnd", DockPosition::left, {0, 850, 48, 48}, {0, 0}, {56, 841}},
        ClampCase{"rightInside", DockPosition::right, {100, 400, 48, 48}, {0, 0}, {-8, 409}}),
    [](const auto& info) { return info.param.name; });

// The pill's life on virtual time: place, show, slide, linger, fade, clear.
TEST(TooltipPanelOverlayTest, a_panel_pill_sits_like_a_floating_bottom_dock_without_magnification) {
    test::TemporarySettingsStore store;
    // Written before the overlay is made, since forPanel() is expected to take its text size from
    // this setting and not from an argument.
    SettingsStore::write(SettingsKeys::dockAdornmentTextSize(), 15.0);
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo screen;
    screen.frame = {0, 0, 1280, 800};
    screen.visibleFrame = {0, 0, 1280, 770};
    const std::unique_ptr<TooltipOverlay> overlay = TooltipOverlay::forPanel(desktop.platform(), item("Wi-Fi"), screen);
    const TooltipOverlay::Inputs& inputs = overlay->inputs();
    EXPECT_EQ(inputs.dockPosition, DockPosition::bottom);
    EXPECT_EQ(inputs.dockStyle, DockStyle::floating);
    EXPECT_EQ(inputs.screen.visibleFrame, screen.visibleFrame);
    EXPECT_EQ(inputs.textSize, 15);
    EXPECT_EQ(inputs.dockEdgePadding, 0);
    // With neither a state nor a slot function, an item that isn't flagged is placed at scale 1.
    EXPECT_EQ(inputs.magnificationState, nullptr);
    EXPECT_FALSE(inputs.slotTransform);
    EXPECT_FALSE(overlay->dismissesWithoutGrace());
    EXPECT_EQ(overlay->active()->name, "Wi-Fi");
}

class TooltipSequenceTest : public ::testing::Test {
protected:
    // The body runs after all members exist, so the overlay is already built when it gets its
    // frame. A nearest scale of 1 is the resting state that later tests start from.
    TooltipSequenceTest() {
        m_overlay.setFrame({0, 0, 1440, 200});
        m_magnification.setNearestScale(1);
    }
    void advance(double time) { m_desktop.advance(seconds(time)); }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    DockMagnificationState m_magnification;
    // Declared last because it is built from the desktop's platform and holds a pointer to the
    // magnification state. Members are destroyed in reverse order, so both outlive it. The lambda
    // is called on the spot to fill in the inputs.
    TooltipOverlay m_overlay{m_desktop.platform(), [this] {
                                 TooltipOverlay::Inputs inputs = bottomDock();
                                 inputs.magnificationState = &m_magnification;
                                 return inputs;
                             }()};
};

TEST_F(TooltipSequenceTest, a_request_places_a_pill_that_grows_in_and_settles) {
    EXPECT_FALSE(m_overlay.active());
    m_overlay.setTooltip(item("Mail"));
    // The fixture is new for each test, so the first placement counts as 1.
    EXPECT_EQ(m_overlay.placementSession(), 1);
    EXPECT_EQ(m_overlay.active()->name, "Mail");
    EXPECT_TRUE(m_overlay.isPillVisible());
    // This flag distinguishes a pill that fades where it stands from one that grows in; a new pill
    // must not start with it set.
    EXPECT_FALSE(m_overlay.fadesInPlace());
    // The first placement jumps; offsets animate from the next turn on.
    EXPECT_FALSE(m_overlay.offsetSettled());
    EXPECT_FALSE(m_overlay.pillSize().isEmpty());
    // Until this turn has run, a change of target would be a jump; afterwards the overlay may
    // animate towards it.
    m_desktop.settle();
    EXPECT_TRUE(m_overlay.offsetSettled());
    advance(1);
    EXPECT_FALSE(m_overlay.pillRect().isEmpty());
}

TEST_F(TooltipSequenceTest, after_the_hover_ends_the_pill_lingers_for_the_grace_then_fades_then_clears) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    // Withdrawing the request hides nothing yet, but it leaves cleanup work pending, which a later
    // request has to cancel.
    m_overlay.setTooltip(std::nullopt);
    EXPECT_TRUE(m_overlay.isPillVisible());
    EXPECT_TRUE(m_overlay.hasCleanupWork());
    advance(0.27);
    EXPECT_TRUE(m_overlay.isPillVisible());
    // This step reaches 0.28 exactly, the end of the grace. The pill turns invisible but stays
    // active, because its content is still needed for the fade.
    advance(0.01);
    EXPECT_FALSE(m_overlay.isPillVisible());
    EXPECT_TRUE(m_overlay.fadesInPlace());
    EXPECT_TRUE(m_overlay.active());
    advance(0.39);
    EXPECT_TRUE(m_overlay.active());
    // 0.39 + 0.01 completes the 0.4 of the fade, 0.68 after the hover ended.
    advance(0.01);
    EXPECT_FALSE(m_overlay.active());
    EXPECT_FALSE(m_overlay.hasCleanupWork());
    advance(1);
    // The drawn rectangle has a life of its own besides active(), so it is checked separately once
    // the animation has had time to run out.
    EXPECT_TRUE(m_overlay.pillRect().isEmpty());
    // Nothing ticks once the pill has gone.
    EXPECT_FALSE(m_desktop.scheduler().nextDueTime());
}

TEST_F(TooltipSequenceTest, coming_back_within_the_grace_keeps_the_same_pill_without_a_fade) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    const QPointF placed = m_overlay.targetOffset();
    m_overlay.setTooltip(std::nullopt);
    advance(0.2);
    // 0.2 is still within the grace of 0.28, so the pending cleanup has to be cancelled and the
    // counter stays at 1.
    m_overlay.setTooltip(item("Mail"));
    EXPECT_EQ(m_overlay.placementSession(), 1);
    EXPECT_TRUE(m_overlay.isPillVisible());
    EXPECT_FALSE(m_overlay.hasCleanupWork());
    // Two seconds go well past grace and fade together; a timer left over from the withdrawal
    // would have hidden the pill by now.
    advance(2);
    EXPECT_TRUE(m_overlay.isPillVisible());
    EXPECT_EQ(m_overlay.targetOffset(), placed);
}

TEST_F(TooltipSequenceTest, coming_back_while_it_fades_brings_the_same_pill_back) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    m_overlay.setTooltip(std::nullopt);
    // 0.3 is past the grace and 0.02 into the fade, so the pill is already invisible but not yet
    // cleared.
    advance(0.3);
    ASSERT_FALSE(m_overlay.isPillVisible());
    m_overlay.setTooltip(item("Mail"));
    EXPECT_EQ(m_overlay.placementSession(), 1);
    EXPECT_TRUE(m_overlay.isPillVisible());
    // The clearing was due 0.38 from here; the pill is still active afterwards just because the
    // return cancelled it.
    advance(1);
    EXPECT_TRUE(m_overlay.active());
}

TEST_F(TooltipSequenceTest, moving_to_the_next_item_slides_the_shown_pill_there) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    const QPointF first = m_overlay.targetOffset();
    // The request changes directly from one item to the next with no withdrawal between, which is
    // what makes it a slide: the counter stays at 1.
    m_overlay.setTooltip(item("Notes", {160, 50, 48, 48}));
    EXPECT_EQ(m_overlay.placementSession(), 1);
    EXPECT_EQ(m_overlay.active()->name, "Notes");
    EXPECT_GT(m_overlay.targetOffset().x(), first.x());
    // The offset animates: half-way through the spring the pill is between the two items.
    advance(0.05);
    // targetOffset() already gives the destination, whereas pillRect() gives where the pill is
    // drawn at this moment.
    const double between = m_overlay.pillRect().left();
    EXPECT_GT(between, first.x());
    EXPECT_LT(between, m_overlay.targetOffset().x());
    advance(1);
    EXPECT_NEAR(m_overlay.pillRect().left(), m_overlay.targetOffset().x(), 1e-6);
}

TEST_F(TooltipSequenceTest, a_sliding_pill_repaints_where_it_was_drawn_and_where_it_goes_not_the_whole_dock) {
    const auto paint = [this] {
        QImage image(1440, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_overlay.paintTree(painter);
        return image;
    };
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    // The first painting comes before the hook, so the starting picture is on the image and the
    // areas collected later belong to the slide.
    paint();
    std::vector<QRectF> repaints;
    m_overlay.setUpdateHook([&](const QRectF& area) { repaints.push_back(area); });
    m_overlay.setTooltip(item("Notes", {400, 50, 48, 48}));
    QRectF drawn = m_overlay.pillRect();
    int frames = 0;
    // 120 frames are two seconds, an upper bound that ends the test even if the repaints don't
    // stop.
    for (int frame = 0; frame < 120; ++frame) {
        repaints.clear();
        advance(1.0 / 60);
        const QRectF now = m_overlay.pillRect();
        if (repaints.empty()) break; // settled
        ++frames;
        // The areas asked for in one frame are united. They must cover both the old place, or a
        // trace of the pill would remain, and the new one.
        QRectF asked;
        for (const QRectF& area : repaints)
            asked = asked.united(area);
        EXPECT_TRUE(asked.contains(drawn) && asked.contains(now)) << "frame " << frame;
        // The limit is the pill's width plus the distance moved in this frame and 6 points of
        // slack, so repainting the whole 1440 wide dock fails here.
        EXPECT_LT(asked.width(), drawn.width() + std::abs(now.left() - drawn.left()) + 6) << "frame " << frame;
        const QImage image = paint();
        // What was just painted is what the next frame has to wipe out.
        drawn = now;
        if (!m_overlay.pillRect().isEmpty())
            EXPECT_GT(qAlpha(image.pixel(m_overlay.pillRect().center().toPoint())), 0) << "frame " << frame;
    }
    // Without this the loop could break in its first round and the test would pass having checked
    // nothing.
    EXPECT_GT(frames, 5) << "the slide takes frames";
    EXPECT_NEAR(m_overlay.pillRect().left(), m_overlay.targetOffset().x(), 0.5);
}

TEST_F(TooltipSequenceTest, another_item_after_the_hover_ended_crossfades_and_after_the_fade_places_anew) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    m_overlay.setTooltip(std::nullopt);
    advance(0.1);
    // 0.1 into the grace the first pill is still visible. Another item now counts as a new
    // placement that jumps to its spot, unlike the slide between items that are hovered in direct
    // succession.
    m_overlay.setTooltip(item("Notes", {160, 50, 48, 48}));
    EXPECT_EQ(m_overlay.placementSession(), 2);
    EXPECT_TRUE(m_overlay.isPillVisible());
    EXPECT_FALSE(m_overlay.offsetSettled());

    m_overlay.setTooltip(std::nullopt);
    // 0.38 takes the second pill through its grace and 0.1 into its fade, so the third request
    // meets a pill that is already going.
    advance(0.28 + 0.1);
    ASSERT_FALSE(m_overlay.isPillVisible());
    m_overlay.setTooltip(item("Music", {220, 50, 48, 48}));
    EXPECT_EQ(m_overlay.placementSession(), 3);
    EXPECT_TRUE(m_overlay.isPillVisible());
    // The flag left by the interrupted fade must be reset, or the new pill would inherit it.
    EXPECT_FALSE(m_overlay.fadesInPlace());
    EXPECT_EQ(m_overlay.active()->name, "Music");
}

TEST_F(TooltipSequenceTest, switching_between_media_and_plain_items_always_crossfades) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    TooltipData media = item("Player", {160, 50, 48, 48});
    media.mediaInfo = MediaTooltipInfo{QStringLiteral("Song"), QStringLiteral("Band"), QStringLiteral("3:45"),
                                       QStringLiteral("Player")};
    // The hover moves on without a break, as in a slide, yet a new placement is expected: a pill
    // with media lines and one with a plain name differ in kind. The way back must behave alike.
    m_overlay.setTooltip(media);
    EXPECT_EQ(m_overlay.placementSession(), 2);
    advance(1);
    m_overlay.setTooltip(item("Mail"));
    EXPECT_EQ(m_overlay.placementSession(), 3);
}

TEST_F(TooltipSequenceTest, a_new_name_for_the_same_item_keeps_the_pill_and_eases_its_width) {
    TooltipData data = item("Song");
    // The anchor id ties the two names to one item. Without it the name itself would be the
    // identity, and a new title would look like another item.
    data.anchorId = QStringLiteral("media-0");
    m_overlay.setTooltip(data);
    advance(1);
    const double before = m_overlay.pillRect().width();
    data.name = QStringLiteral("A much longer title of a song");
    m_overlay.setTooltip(data);
    EXPECT_EQ(m_overlay.placementSession(), 1);
    // pillSize() jumps to the final width at once, while the width of pillRect() eases towards it;
    // the checks below compare the two.
    const double after = m_overlay.pillSize().width();
    ASSERT_GT(after, before);
    advance(0.03);
    EXPECT_GT(m_overlay.pillRect().width(), before);
    EXPECT_LT(m_overlay.pillRect().width(), after);
    advance(1);
    EXPECT_NEAR(m_overlay.pillRect().width(), after, 0.01);
}

TEST_F(TooltipSequenceTest, a_name_of_megabytes_is_laid_out_from_a_bounded_prefix) {
    // The temporary string lives until the end of this statement, long enough for item() to copy
    // the text into a QString.
    m_overlay.setTooltip(item(std::string(5'000'000, 'n').c_str()));
    ASSERT_TRUE(m_overlay.namePill());
    // The bound applies to the text handed to the pill, so the megabytes are cut before any layout
    // is done. One character beyond the shared limit is allowed.
    EXPECT_LE(m_overlay.namePill()->inputs().name.size(), tunewell::shownTextLength + 1);
    EXPECT_LE(m_overlay.pillSize().width(), 1440);
}

TEST_F(TooltipSequenceTest, the_pill_follows_its_magnifying_icon_and_stays_put_once_the_hover_ends) {
    TooltipData data = item("Mail");
    // The flag is needed here, as an item that isn't magnified ignores the state's scale.
    data.isMagnified = true;
    m_overlay.setTooltip(data);
    advance(1);
    const double restingY = m_overlay.targetOffset().y();
    m_magnification.setNearestScale(1.5);
    // The icon grows by 0.5 × 48 = 24 away from the dock, and the pill rises by as much without a
    // new request being made.
    EXPECT_NEAR(m_overlay.targetOffset().y(), restingY - 24, 1e-9);
    // A new anchor of the same item only refreshes the request.
    data.anchor.translate(5, 0);
    m_overlay.setTooltip(data);
    EXPECT_EQ(m_overlay.placementSession(), 1);
    EXPECT_EQ(m_overlay.active()->anchor, data.anchor);
    const QPointF shown = m_overlay.targetOffset();
    m_overlay.setTooltip(std::nullopt);
    // The icon shrinks back after the hover, but a lingering pill keeps its last place; following
    // would make it sink while it fades.
    m_magnification.setNearestScale(1.0);
    EXPECT_EQ(m_overlay.targetOffset(), shown);
}

TEST_F(TooltipSequenceTest, dismissing_without_grace_waits_for_the_request_to_go_then_fades_at_once) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    // While a request is still there the flag has no visible effect.
    m_overlay.setDismissesWithoutGrace(true);
    EXPECT_TRUE(m_overlay.isPillVisible());
    // Taken back first, so that the withdrawal starts an ordinary grace; setting the flag again
    // then has to cut short a grace already running.
    m_overlay.setDismissesWithoutGrace(false);
    m_overlay.setTooltip(std::nullopt);
    m_overlay.setDismissesWithoutGrace(true);
    EXPECT_FALSE(m_overlay.isPillVisible());
    EXPECT_TRUE(m_overlay.fadesInPlace());
    // Skipping the grace doesn't skip the fade: the pill is cleared after the usual 0.4.
    advance(0.4);
    EXPECT_FALSE(m_overlay.active());
}

TEST_F(TooltipSequenceTest, at_full_animation_speed_the_fade_out_is_immediate) {
    // Stored before the first request, so the whole life of the pill runs at this speed.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    m_overlay.setTooltip(std::nullopt);
    advance(0.28);
    // The drawn rectangle is empty as soon as the grace ends, but the request's content is still
    // cleared 0.4 later, as at normal speed.
    EXPECT_TRUE(m_overlay.pillRect().isEmpty());
    advance(0.4);
    EXPECT_FALSE(m_overlay.active());
    EXPECT_FALSE(m_desktop.scheduler().nextDueTime());
}

TEST_F(TooltipSequenceTest, the_shown_pill_is_painted_beside_the_icon) {
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    QImage image(1440, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        m_overlay.paintTree(painter);
    }
    const QRect pill = m_overlay.pillRect().toAlignedRect();
    ASSERT_FALSE(pill.isEmpty());
    EXPECT_GT(qAlpha(image.pixel(pill.center())), 0);
    // A point 20 to the right of the pill at the same height must be empty, which rules out a
    // painting that fills the whole overlay.
    EXPECT_EQ(qAlpha(image.pixel(pill.right() + 20, pill.center().y())), 0);
}

// The overlay keeps the text of the pills it drew and lays it over the background: a settled pill must still look
// as the pill draws itself, also for a name drawn before and after another one.
TEST_F(TooltipSequenceTest, a_settled_pill_looks_as_the_pill_draws_itself_whenever_its_name_comes_back) {
    const auto paint = [](const auto& draw) {
        QImage image(1440, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    const auto expectSameAsPill = [&](const char* name) {
        // One image comes from the overlay, the other from the pill painting itself in the same
        // place with the same colour scheme and accent.
        const QImage shown = paint([&](QPainter& painter) { m_overlay.paintTree(painter); });
        const QImage drawn = paint([&](QPainter& painter) {
            const QPointF at = m_overlay.pillRect().topLeft();
            // The comparison assumes that the overlay draws a settled pill at whole pixels. At a
            // fraction the soft edges would differ by far more than the limit.
            painter.translate(std::round(at.x()), std::round(at.y()));
            m_overlay.namePill()->paint(painter, m_desktop.platform().appearance().colorScheme(),
                                        dockAccentColor(QApplication::palette()));
        });
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
                // The largest difference of any channel at any pixel is kept. Up to 2 of 255 is
                // accepted, which leaves room for rounding in the blending.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 2) << name;
    };
    m_overlay.setTooltip(item("Mail"));
    advance(1);
    expectSameAsPill("Mail");
    // The next item's pill slides there and eases to its own width, the text drawn once and laid in.
    m_overlay.setTooltip(item("Terminal Emulator", {160, 50, 48, 48}));
    // In mid-slide the pill is still narrower than its new text needs, so text laid out at full
    // width must be held inside it.
    advance(0.05);
    const QRectF easing = m_overlay.pillRect();
    const QImage between = paint([&](QPainter& painter) { m_overlay.paintTree(painter); });
    EXPECT_EQ(qAlpha(between.pixel(easing.toAlignedRect().right() + 3, easing.center().y())), 0);
    advance(1);
    expectSameAsPill("Terminal Emulator");
    m_overlay.setTooltip(item("Mail"));
    // Back to the first name: text kept from its earlier showing must not have been mixed up with
    // that of the longer name.
    advance(1);
    expectSameAsPill("Mail, again");
}

TEST_F(TooltipSequenceTest, a_gate_that_closes_drops_the_pill_without_its_grace) {
    bool popoverOpen = false;
    // The gate asks the function at every feed, so changing the captured variable is enough to
    // open or close it.
    TooltipGate gate{.enableTooltips = true, .hasOpenPopover = [&] { return popoverOpen; }};
    gate.feed(m_overlay, item("Mail"));
    advance(1);
    ASSERT_TRUE(m_overlay.isPillVisible());
    // A panel opens over the dock: the hover is still there, but the pill goes at once.
    popoverOpen = true;
    // The item is passed in again although the gate is closed. The gate withholds it from the
    // overlay and also makes the pill go without its grace.
    gate.feed(m_overlay, item("Mail"));
    EXPECT_FALSE(m_overlay.tooltip());
    EXPECT_FALSE(m_overlay.isPillVisible());
    // With the panel gone again the hovered item's pill comes back.
    popoverOpen = false;
    // Long enough for the fade to finish, so the pill returns from nothing.
    advance(1);
    gate.feed(m_overlay, item("Mail"));
    EXPECT_TRUE(m_overlay.isPillVisible());
    // Opening again must also undo the hurried dismissal, or the next ordinary end of a hover
    // would lose its grace.
    EXPECT_FALSE(m_overlay.dismissesWithoutGrace());
}

TEST_F(TooltipSequenceTest, the_host_shows_the_pill_of_the_hovered_icon_of_the_bar) {
    DockNode root;
    // The root has the same frame as the overlay, so positions of icons in the root can be
    // compared with the pill's offset directly.
    root.setFrame({0, 0, 1440, 200});
    const auto addIcon = [&](const char* id, const char* name, double x) -> DockIcon& {
        DockIcon::Inputs inputs;
        inputs.id = QString::fromLatin1(id);
        inputs.name = QString::fromLatin1(name);
        inputs.iconSize = 48;
        auto& icon = root.emplaceChild<DockIcon>(m_desktop.platform(), inputs);
        // An icon sets its own size when it is built; this moves it and keeps that size.
        icon.setFrame(QRectF(QPointF(x, 140), icon.frame().size()));
        return icon;
    };
    addIcon("app.mail-0", "Mail", 100);
    DockIcon& notes = addIcon("app.notes-1", "Notes", 160);
    DockTooltipHost host(m_overlay);
    host.setGate(TooltipGate{.enableTooltips = true});
    host.refresh(root);
    EXPECT_FALSE(m_overlay.tooltip());

    notes.handleHover(true);
    advance(1);
    // The host doesn't listen to the icon here: the hover reaches the overlay when the tree is
    // refreshed.
    host.refresh(root);
    ASSERT_TRUE(m_overlay.active());
    EXPECT_EQ(m_overlay.active()->name, "Notes");
    EXPECT_EQ(m_overlay.active()->anchorId, "app.notes-1");
    // The pill stands above the icon, centred on it.
    EXPECT_NEAR(m_overlay.targetOffset().x() + m_overlay.pillSize().width() / 2, notes.rootFrame().center().x(), 1.0);
    EXPECT_LT(m_overlay.targetOffset().y() + m_overlay.pillSize().height(), notes.rootFrame().top());

    // A changed gate likewise takes effect at the next refresh, and the pill then goes without
    // waiting out its grace.
    host.setGate(TooltipGate{.enableTooltips = false});
    host.refresh(root);
    EXPECT_FALSE(m_overlay.isPillVisible());
}

TEST(TooltipAnchorPrefTest, the_first_published_request_wins) {
    std::optional<TooltipData> combined = TooltipAnchorPref::defaultValue();
    // An empty request must not count as the first one, otherwise Mail could no longer take the
    // place.
    TooltipAnchorPref::reduce(combined, std::nullopt);
    TooltipAnchorPref::reduce(combined, item("Mail"));
    TooltipAnchorPref::reduce(combined, item("Notes"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->name, "Mail");
}

TEST(TooltipDataTest, the_pill_identity_names_the_anchor_or_else_the_name) {
    TooltipData data = item("Mail");
    // The three parts are the anchor id or the name, the animation style, and whether there are
    // media details.
    EXPECT_EQ(data.pillIdentity(), "Mail|dockEdge|false");
    data.anchorId = QStringLiteral("app.mail-0");
    data.animationStyle = TooltipAnimationStyle::local;
    // Media details whose fields are all empty still count as present.
    data.mediaInfo = MediaTooltipInfo{};
    EXPECT_EQ(data.pillIdentity(), "app.mail-0|local|true");
}

// A stack's hover title names its widget and its place among the others; however long the widget's name, the pill
// keeps one line and the place whole, cutting only the name.
struct CountedTitleCase {
    const char* name;
    QString widget;
    bool cut;
};

void PrintTo(const CountedTitleCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a Test, so the parameter comes in through the interface class; deriving
// from TestWithParam as well would bring in a second Test base.
class TooltipCountedTitleTest : public TooltipSequenceTest, public ::testing::WithParamInterface<CountedTitleCase> {};

TEST_P(TooltipCountedTitleTest, keeps_one_line_and_the_whole_count) {
    const QString count = QStringLiteral(" \u00b7 3 of 3");
    m_overlay.setTooltip(item("Mail"));
    // The height of a short plain name serves as the measure of one line.
    const double oneLine = m_overlay.pillSize().height();
    TooltipData data = item("");
    data.anchorId = QStringLiteral("stack-0");
    data.name = GetParam().widget + count;
    // Names the part of the text that may be shortened. The count after it isn't included and
    // therefore has to survive whole.
    data.elidablePart = GetParam().widget;
    m_overlay.setTooltip(data);
    // Fetched after the request, so that it is the pill of this title and not the one before.
    const NamePill* pill = m_overlay.namePill();
    ASSERT_TRUE(pill && pill->measuredWidth());
    const QStringList lines = pill->visibleLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(m_overlay.pillSize().height(), oneLine);
    EXPECT_TRUE(lines.front().endsWith(count)) << lines.front().toStdString();
    EXPECT_EQ(lines.front().contains(QChar(0x2026)), GetParam().cut) << lines.front().toStdString();
    // A cut title still begins with the widget's first eight characters, so the ellipsis stands
    // behind the start of the name and before the count.
    if (GetParam().cut) EXPECT_TRUE(lines.front().startsWith(GetParam().widget.left(8)));
    EXPECT_LE(pill->size().width(), 1440);
}

// The row of five million characters tests the cut together with the bound on long names: the
// count at the far end must still appear.
INSTANTIATE_TEST_SUITE_P(
    Titles, TooltipCountedTitleTest,
    ::testing::Values(CountedTitleCase{"short", QStringLiteral("Clock"), false},
                      CountedTitleCase{"longerThanThePill",
                                       QStringLiteral("dock_magnification_program_x11_tests is using 36% CPU"), true},
                      CountedTitleCase{"megabytes", QString(5'000'000, u'n'), true}),
    [](const ::testing::TestParamInfo<CountedTitleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
