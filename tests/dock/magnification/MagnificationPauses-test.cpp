/*
 * Checks when the dock's icons stop following the pointer and how they pick it up again. Holders
 * give the coordinator reasons to pause, and it resumes once the last reason is gone, either by an
 * explicit release or when simulated time reaches the reason's end. Two inputs are kept apart
 * throughout: `move` reports a pointer motion, while `cursorAt` places the cursor without one, so
 * a test can tell what a resume reads by itself. Row positions are screen x less 100, so 224
 * becomes 124. The last tests cover panels that pause the dock or follow a magnified icon.
 */
#include "MagnificationBarFixture.h"

#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "settings/store/GestureKeys.h"

#include <QSignalSpy>
#include <QWidget>

#include <functional>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using Reason = MagnificationCoordinator::PauseReason;

class MagnificationPausesTest : public test::MagnificationBarFixture {};

// A reason taken and released the way its holder does it.
struct ReasonCase {
    const char* name;
    // Takes the reason; the test expects the coordinator to be paused as soon as this returns.
    std::function<void(MagnificationCoordinator&)> hold;
    // Gives the reason back. It also gets the desktop, because timed reasons end only when
    // simulated time is advanced.
    std::function<void(MagnificationCoordinator&, platform::sim::SimDesktop&)> release;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

// The bar fixture is already a test class, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class MagnificationPauseReasons : public test::MagnificationBarFixture,
                                  public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(MagnificationPauseReasons, a_held_reason_rests_the_icons_and_ignores_the_pointer_until_its_release) {
    const ReasonCase& c = GetParam();
    move({224, 160});
    ASSERT_TRUE(contentPosition());
    // Sets an icon off rest by hand, so that the scale of 1 expected below proves the hold brought
    // it back.
    magnify(2, 1.5);

    c.hold(*coordinator);
    EXPECT_TRUE(coordinator->isPaused());
    EXPECT_TRUE(coordinator->state().isPaused());
    EXPECT_DOUBLE_EQ(coordinator->slotTransform(QStringLiteral("icon-2"))->scale, 1);
    // The auto-hide slide alone keeps the pointer's tracking; nothing follows the pointer either way.
    const std::optional<double> held = contentPosition();
    // Position 124 survives only for the auto-hide slide; every other holder clears it. The
    // comparison after the next move then shows that 260 is not taken up in either case.
    EXPECT_EQ(held.has_value(), std::string(c.name) == "autoHideSlide");
    move({260, 160});
    EXPECT_EQ(contentPosition(), held);

    // The resume starts gently; frames that follow it may speed up again.
    std::optional<double> speedAtResume;
    // Connected after the hold, so it sees the release alone. The speed is read inside the signal
    // because later frames may raise it again.
    const QMetaObject::Connection watch =
        QObject::connect(&coordinator->state(), &DockMagnificationState::isPausedChanged, coordinator.get(),
                         [&] { speedAtResume = coordinator->currentSpeed(); });
    c.release(*coordinator, desktop);
    // The lambda captures a local by reference, so the connection must not outlive this function
    // on a coordinator the fixture owns.
    QObject::disconnect(watch);
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_FALSE(coordinator->state().isPaused());
    // An empty optional would also fail here, so this proves both that the signal came and that
    // the speed was already lowered when it did.
    EXPECT_EQ(speedAtResume, 10);
    // The motion made during the hold is not lost: the release takes the pointer where it now is.
    EXPECT_EQ(contentPosition(), 160);
    // Following works normally after the release: 290 less 100 gives 190.
    move({290, 160});
    EXPECT_EQ(contentPosition(), 190);
}

// One row for each way of pausing. Where a pause ends by itself, the release stops one millisecond
// short, checks that the pause still holds, then crosses the end. The popover's id is known only
// once it is registered, so the hold stores it as a dynamic property on the coordinator for the
// release to read.
INSTANTIATE_TEST_SUITE_P(
    Holders, MagnificationPauseReasons,
    ::testing::Values(ReasonCase{"dragReorder", [](auto& c) { c.pause(Reason::dragReorder); },
                                 [](auto& c, auto&) { c.resume(Reason::dragReorder); }},
                      ReasonCase{"fileDrag", [](auto& c) { c.beginFileDrag(); },
                                 [](auto& c, auto& d) {
                                     // Ending the drag does not resume yet; the pause lasts for
                                     // another 150 ms.
                                     c.endFileDrag();
                                     EXPECT_TRUE(c.isPaused());
                                     d.advance(150ms);
                                 }},
                      ReasonCase{"popover", [](auto& c) { c.setProperty("popover", c.registerPopover(false)); },
                                 [](auto& c, auto&) { c.unregisterPopover(c.property("popover").toUuid()); }},
                      ReasonCase{"expansionGesture", [](auto& c) { c.pauses().beginExpansionGesture(); },
                                 [](auto& c, auto&) { c.resume(Reason::expansionGesture); }},
                      ReasonCase{"expansionAnimation", [](auto& c) { c.pauses().beginExpansionAnimation(0.3); },
                                 [](auto& c, auto& d) {
                                     // 0.3 s is 300 ms, so 299 ms must still be paused.
                                     d.advance(299ms);
                                     EXPECT_TRUE(c.isPaused());
                                     d.advance(1ms);
                                 }},
                      ReasonCase{"fileTrayOpen", [](auto& c) { c.pause(Reason::fileTrayOpen); },
                                 [](auto& c, auto&) { c.resume(Reason::fileTrayOpen); }},
                      ReasonCase{"autoHideSlide", [](auto& c) { c.pauses().beginAutoHideSlide(); },
                                 [](auto& c, auto&) { c.resume(Reason::autoHideSlide); }},
                      ReasonCase{"structuralSlide", [](auto& c) { c.beginStructuralSlide(0.45); },
                                 [](auto& c, auto& d) {
                                     // 0.45 s is 450 ms at the default animation speed, split as
                                     // 449 and 1.
                                     d.advance(449ms);
                                     EXPECT_TRUE(c.isPaused());
                                     d.advance(1ms);
                                 }},
                      ReasonCase{"scroll", [](auto& c) { c.pauseForScroll(0.16); },
                                 [](auto& c, auto& d) {
                                     d.advance(159ms);
                                     EXPECT_TRUE(c.isPaused());
                                     d.advance(1ms);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationPausesTest, with_two_reasons_held_releasing_one_stays_paused_and_the_last_probes_the_cursor) {
    move({224, 160});
    coordinator->pause(Reason::dragReorder);
    coordinator->pause(Reason::fileTrayOpen);
    // A marker value: a resume lowers the speed to 10, so 30 surviving the first release shows
    // that no resume ran.
    coordinator->setCurrentSpeed(30);
    coordinator->resume(Reason::dragReorder);
    EXPECT_TRUE(coordinator->state().isPaused());
    EXPECT_DOUBLE_EQ(coordinator->currentSpeed(), 30);
    // Releasing what is not held changes nothing.
    coordinator->resume(Reason::structuralSlide);
    EXPECT_TRUE(coordinator->isPaused());

    // Moves the cursor away from the last reported 224 without a motion, so 130 below can come
    // only from the resume's own reading.
    cursorAt({230, 160});
    coordinator->resume(Reason::fileTrayOpen);
    EXPECT_FALSE(coordinator->state().isPaused());
    EXPECT_DOUBLE_EQ(coordinator->currentSpeed(), 10);
    // Probed: the pointer is known to be over the row, yet nothing magnifies before it moves.
    EXPECT_TRUE(pointer().hoverEnteredFromContent());
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 130);
    // The probe records the input position but leaves the content position empty, and
    // magnification follows the latter.
    EXPECT_FALSE(contentPosition());
    move({231, 160});
    EXPECT_EQ(contentPosition(), 131);
}

// How far the first real move after the resume lands from where the resume read the cursor.
class MagnificationResumeRead : public test::MagnificationBarFixture, public ::testing::WithParamInterface<double> {};

// Both offsets are below the half point that normally counts as a move. The first move after a
// resume must be exempt, or a pointer that barely stirs would leave the icons flat.
TEST_P(MagnificationResumeRead, the_first_move_after_the_resume_magnifies_even_on_the_spot_it_read) {
    move({224, 160});
    coordinator->pause(Reason::dragReorder);
    cursorAt({230, 160});
    coordinator->resume(Reason::dragReorder);
    ASSERT_FALSE(contentPosition());
    move({230 + GetParam(), 160});
    ASSERT_TRUE(contentPosition());
    EXPECT_NEAR(*contentPosition(), 130 + GetParam(), 1e-9);
    // Past the first, moves under half a point are again too small to count.
    tracker->pointerMoved({230.2 + GetParam(), 160});
    // This move is 0.2 points past the accepted one, so the recorded position stays where it was.
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), *contentPosition());
}

// 0.0 lands exactly on the spot that was read, and 0.3 lands beside it but still under half a
// point.
INSTANTIATE_TEST_SUITE_P(Offsets, MagnificationResumeRead, ::testing::Values(0.0, 0.3));

// No pointer position is known before the slide, so the one taken at its end must come from the
// move made while paused.
TEST_F(MagnificationPausesTest, a_single_move_made_during_a_structural_slide_magnifies_when_the_slide_ends) {
    coordinator->beginStructuralSlide(0.45);
    move({224, 160});
    ASSERT_TRUE(desktop.advance(449ms));
    EXPECT_FALSE(contentPosition());
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(contentPosition(), 124);
}

// The row was rebuilt under a pointer that rests on it: the icon that lies there now magnifies without a move.
TEST_F(MagnificationPausesTest, a_pointer_resting_through_a_structural_slide_magnifies_where_it_rests_when_it_ends) {
    move({224, 160});
    ASSERT_TRUE(contentPosition());
    coordinator->beginStructuralSlide(0.45);
    EXPECT_FALSE(contentPosition());
    // Differs from the 224 of the last motion, so 130 at the end shows that the cursor is read
    // afresh. Unlike the release of `fileTrayOpen`, the end of the slide magnifies without waiting
    // for a move.
    cursorAt({230, 160});
    ASSERT_TRUE(desktop.advance(450ms));
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(contentPosition(), 130);
}

// Sorting hangs on the scroll's own end and not on a full resume, since the panel keeps the
// coordinator paused past it.
TEST_F(MagnificationPausesTest, a_slot_moved_during_a_scroll_is_resorted_when_the_scroll_ends_under_another_reason) {
    const QUuid panel = coordinator->registerPopover(false);
    coordinator->pauseForScroll(0.16);
    coordinator->updateSlotCenter(QStringLiteral("icon-0"), owner, 300);
    // Its centre is now 300, yet the slot keeps its place in the list until the scroll ends.
    EXPECT_EQ(coordinator->slots().front().id, QStringLiteral("icon-0"));
    ASSERT_TRUE(desktop.advance(160ms));
    EXPECT_EQ(coordinator->slots().back().id, QStringLiteral("icon-0"));
    EXPECT_TRUE(coordinator->hasPauseReason(Reason::popover(panel)));
    EXPECT_TRUE(coordinator->state().isPaused());
}

TEST_F(MagnificationPausesTest, a_structural_slide_lasts_its_time_at_the_animation_speed_and_only_the_last_end_counts) {
    int ended = 0;
    coordinator->setOnStructuralSlideEnded([&] { ++ended; });
    // At double speed the slide takes 0.45 / 2 = 0.225 s, hence the steps of 224 and 1 ms.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 2.0);
    coordinator->beginStructuralSlide(0.45);
    ASSERT_TRUE(desktop.advance(224ms));
    EXPECT_TRUE(coordinator->isStructuralSlideActive());
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_FALSE(coordinator->isStructuralSlideActive());
    EXPECT_EQ(ended, 1);

    // A second slide before the first ended: one end, at the second's time.
    coordinator->beginStructuralSlide(0.45);
    ASSERT_TRUE(desktop.advance(200ms));
    coordinator->beginStructuralSlide(0.45);
    ASSERT_TRUE(desktop.advance(200ms));
    // 400 ms after the first start, well past its 225 ms, but only 200 ms into the second. The
    // remaining 25 ms end it, and the count rises by one rather than two.
    EXPECT_TRUE(coordinator->isPaused());
    ASSERT_TRUE(desktop.advance(25ms));
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(ended, 2);

    // Animations off: it ends on the next turn of the main loop.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    coordinator->beginStructuralSlide(0.45);
    // Even with no duration the slide does not end inside the call, so a caller can still rely on
    // being paused when it returns.
    EXPECT_TRUE(coordinator->isPaused());
    desktop.settle();
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(ended, 3);
}

TEST_F(MagnificationPausesTest, the_reveal_after_an_auto_hide_slide_takes_a_pointer_that_is_already_there) {
    coordinator->pauses().beginAutoHideSlide();
    // Held: no reveal seed.
    pauses().scheduleRevealSeed(0.2);
    // Zero means that no seed is scheduled.
    EXPECT_DOUBLE_EQ(pauses().revealSeedDeadline(), 0);
    coordinator->resume(Reason::autoHideSlide);

    cursorAt({224, 160});
    pauses().scheduleRevealSeed(0.2);
    // The deadline lies 0.1 s beyond the 0.2 s that were asked for.
    EXPECT_NEAR(pauses().revealSeedDeadline() - coordinator->now(), 0.3, 1e-9);
    // Not a probe: the icon under the pointer magnifies at once.
    EXPECT_EQ(contentPosition(), 124);
}

TEST_F(MagnificationPausesTest, a_reset_to_rest_drops_every_pause_and_keeps_only_large_expansions_for_the_loop) {
    coordinator->pause(Reason::dragReorder);
    coordinator->pauseForScroll(0.3);
    auto& state = coordinator->state();
    // Each pair has one value that the reset clears and one that it keeps: 0.2 against 3.0 for the
    // expansions, -0.25 against -0.3 for the occlusions. The sides are handled independently.
    state.setLeadingExpansion(0.2);
    state.setTrailingExpansion(3.0);
    state.setLeadingInnerOcclusion(-0.25);
    state.setTrailingInnerOcclusion(-0.3);
    magnify(1, 1.3);
    coordinator->resetToRest();
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_FALSE(state.isPaused());
    EXPECT_DOUBLE_EQ(state.leadingExpansion(), 0);
    EXPECT_DOUBLE_EQ(state.trailingExpansion(), 3.0);
    EXPECT_DOUBLE_EQ(state.leadingInnerOcclusion(), 0);
    EXPECT_DOUBLE_EQ(state.trailingInnerOcclusion(), -0.3);
    EXPECT_DOUBLE_EQ(pauses().scrollPauseUntil(), 0);
    EXPECT_EQ(coordinator->nearestSlotIndex(), -1);
    // The icon springs back rather than snapping.
    EXPECT_DOUBLE_EQ(lastScales[1], 1.3);
    // The frame loop has to be running, or the icon would stay at 1.3 with nothing to bring it
    // down.
    EXPECT_TRUE(coordinator->isDisplayLinkRunning());
    // The scroll's end was cancelled with it.
    ASSERT_TRUE(desktop.advance(1s));
    // One second is well past the scroll's 0.3 s, so a leftover end would have fired by now.
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_DOUBLE_EQ(lastScales[1], 1);
}

TEST_F(MagnificationPausesTest, icons_count_as_moving_for_a_moment_after_an_ease_to_rest_and_while_off_rest) {
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(coordinator->hasVisualActivity());
    coordinator->easeToRest();
    // An ease with nothing to move must not open the activity window.
    EXPECT_FALSE(coordinator->hasVisualActivity()) << "nothing was off rest";
    magnify(2, 1.5);
    coordinator->easeToRest();
    EXPECT_TRUE(coordinator->hasVisualActivity());
    // The window is about 300 ms long: still open at 299 ms, closed at 301 ms.
    ASSERT_TRUE(desktop.advance(299ms));
    EXPECT_TRUE(coordinator->hasVisualActivity());
    ASSERT_TRUE(desktop.advance(2ms));
    EXPECT_FALSE(coordinator->hasVisualActivity());
    // Being off rest by as little as 0.002 counts by itself, without an ease before it.
    magnify(3, 1.002);
    EXPECT_TRUE(coordinator->hasVisualActivity());
}

TEST_F(MagnificationPausesTest, a_file_drag_between_drop_targets_never_resumes_and_a_drop_resumes_at_once) {
    QSignalSpy paused(&coordinator->state(), &DockMagnificationState::isPausedChanged);
    coordinator->beginFileDrag();
    coordinator->endFileDrag();
    ASSERT_TRUE(desktop.advance(100ms));
    // Comes 100 ms after the end, inside the 150 ms grace time, and so calls off the pending
    // resume.
    coordinator->beginFileDrag();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(coordinator->isPaused());
    // One change in all: the gap between the two targets was not seen as a resume.
    EXPECT_EQ(paused.count(), 1);
    // Unlike `endFileDrag`, this resumes without the grace time and sets the target count back to
    // 0.
    coordinator->cancelFileDrag();
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(coordinator->fileDragTargetCount(), 0);
    // An end without a begin keeps the count at 0 and does nothing else.
    coordinator->endFileDrag();
    EXPECT_EQ(coordinator->fileDragTargetCount(), 0);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(coordinator->isPaused());
    // One pause and one resume; the unmatched end added no signal.
    EXPECT_EQ(paused.count(), 2);
}

TEST_F(MagnificationPausesTest, a_live_panel_freezes_the_icons_while_the_pointer_is_in_it) {
    move({224, 160});
    ASSERT_EQ(contentPosition(), 124);
    ASSERT_TRUE(desktop.advance(300ms)); // magnified: the band above the icons is theirs
    const QUuid panel = coordinator->registerPopover(true);
    EXPECT_FALSE(coordinator->isPaused());
    // True from registration on, although nothing is held yet. `frozenLiveHoldActive` is what
    // tells whether the icons are being held at the moment.
    EXPECT_TRUE(coordinator->hasFrozenLivePopovers()) << "the panel host places its panel beside a live dock";
    // Off the row towards the panel (over the band above the icons): frozen where they were.
    move({250, 105});
    EXPECT_TRUE(pauses().frozenLiveHoldActive());
    EXPECT_EQ(contentPosition(), 124);
    // The exit check leaves them alone while the panel is open.
    cursorAt({250, 20});
    tracker->pointerExited(QPointF(250, 20));
    EXPECT_TRUE(pointer().isMouseExitPending());
    // Long enough for the pending exit to be looked at; position 124 must survive it.
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_EQ(contentPosition(), 124);
    // Back on the row: followed again at once, starting gently.
    coordinator->setCurrentSpeed(40);
    move({251, 160});
    EXPECT_FALSE(pauses().frozenLiveHoldActive());
    EXPECT_DOUBLE_EQ(coordinator->currentSpeed(), 10);
    EXPECT_EQ(contentPosition(), 151);
    coordinator->unregisterPopover(panel);
    EXPECT_TRUE(pauses().frozenLivePopoverIDs().isEmpty());
    EXPECT_FALSE(coordinator->hasFrozenLivePopovers());
    // A panel that was never registered resumes harmlessly.
    coordinator->unregisterPopover(QUuid::createUuid());
    EXPECT_FALSE(coordinator->isPaused());
}

// Each panel holds its own reason, keyed by its id, so releasing the first cannot end the second's
// pause.
TEST_F(MagnificationPausesTest, pausing_panels_nest_and_each_marks_the_state_paused) {
    const QUuid first = coordinator->registerPopover(false);
    const QUuid second = coordinator->registerPopover(false);
    EXPECT_TRUE(coordinator->state().isPaused());
    EXPECT_FALSE(coordinator->state().isMagnifying());
    EXPECT_FALSE(coordinator->hasFrozenLivePopovers()) << "pausing panels leave the dock still";
    coordinator->unregisterPopover(first);
    EXPECT_TRUE(coordinator->isPaused());
    coordinator->unregisterPopover(second);
    EXPECT_FALSE(coordinator->isPaused());
}

// Each step asks for an end 16 ms later than the last. Five steps add up to 80 ms, which does not
// exceed the 0.08 s coalescing, while six give 96 ms and move the end. Twenty steps therefore move
// it about three times, inside the bounds checked below.
TEST_F(MagnificationPausesTest, scroll_steps_every_frame_keep_one_pause_and_move_its_end_only_in_coarse_steps) {
    QSignalSpy paused(&coordinator->state(), &DockMagnificationState::isPausedChanged);
    coordinator->pauseForScroll(0.3);
    const double firstEnd = pauses().scrollEndScheduledUntil();
    int endMoves = 0;
    double lastEnd = firstEnd;
    for (int step = 0; step < 20; ++step) {
        ASSERT_TRUE(desktop.advance(16ms));
        coordinator->pauseForScroll(0.3);
        EXPECT_TRUE(coordinator->isPaused());
        if (pauses().scrollEndScheduledUntil() != lastEnd) {
            // Only when the end would move by more than the coalescing.
            EXPECT_GT(pauses().scrollEndScheduledUntil() - lastEnd, 0.08);
            lastEnd = pauses().scrollEndScheduledUntil();
            ++endMoves;
        }
    }
    EXPECT_EQ(paused.count(), 1);
    // Twenty steps last 320 ms, longer than the first 0.3 s, so the pause could not have lasted
    // without the end moving.
    EXPECT_GT(endMoves, 0);
    EXPECT_LT(endMoves, 6);
    ASSERT_TRUE(desktop.advance(400ms));
    EXPECT_FALSE(coordinator->isPaused());
    EXPECT_EQ(paused.count(), 2);
}

TEST_F(MagnificationPausesTest,
       a_scroll_that_ends_away_from_an_edge_resyncs_the_pointer_and_one_pinned_to_an_edge_not) {
    cursorAt({224, 160});
    // Holds for one scroll only: the second scroll below does not set it and does resync.
    coordinator->setScrollEndedPinnedToEdge(true);
    coordinator->pauseForScroll(0.16);
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_FALSE(contentPosition());
    coordinator->pauseForScroll(0.16);
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_EQ(contentPosition(), 124);
}

TEST_F(MagnificationPausesTest, a_panel_the_host_shows_over_the_dock_holds_magnification_while_it_shows) {
    PanelCoordinator panels(desktop.platform());
    // The coordinator is passed by pointer and stays owned by the fixture, which is what lets the
    // dock go away first at the end.
    const auto show = [&](bool keepsLive, const QString& id = QStringLiteral("actions")) {
        PanelCoordinator::DismissalContainerRequest request;
        request.id = id;
        request.magnificationCoordinator = coordinator.get();
        request.keepsMagnificationLive = keepsLive;
        panels.showInDismissalContainer(std::move(request));
    };
    show(false);
    EXPECT_TRUE(coordinator->isPaused());
    panels.hide(false, false);
    EXPECT_FALSE(coordinator->isPaused());

    show(true);
    EXPECT_FALSE(coordinator->isPaused());
    // A live panel is listed by id instead of pausing, and the entry must vanish when the next
    // panel replaces it.
    EXPECT_EQ(pauses().frozenLivePopoverIDs().size(), 1);
    // Showing another panel hides this one first.
    show(false, QStringLiteral("other"));
    EXPECT_TRUE(pauses().frozenLivePopoverIDs().isEmpty());
    EXPECT_TRUE(coordinator->isPaused());

    // The dock may go first; the hide then leaves it alone.
    tracker.reset();
    coordinator.reset();
    panels.hide(false, false);
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

// A panel kept live over the dock stands at its icon as shown and moves with it frame by frame; hidden, it
// leaves the frames alone.
TEST_F(MagnificationPausesTest, a_live_panel_moves_with_its_magnified_icon_and_lets_go_when_hidden) {
    PanelCoordinator panels(desktop.platform());
    auto* content = new QWidget;
    content->setFixedSize(200, 100);
    PanelCoordinator::ShowRequest request;
    request.id = QStringLiteral("previews");
    request.anchorFrameKey = QStringLiteral("icon-2");
    request.content = new DismissalContainer(desktop.platform(), {}, content);
    // Spans x 220 to 268, so its centre is 244, where the pointer is moved below.
    request.anchorRect = QRectF(220, 0, 48, 48); // icon-2 at rest, bottom-left origin
    request.screen = desktop.platform().displays().displays().front();
    request.magnificationCoordinator = coordinator.get();
    request.keepsMagnificationLive = true;
    panels.show(std::move(request));
    const QPoint rest = panels.pos();
    // Showing a live panel installs the hook through which it follows the icon; the hide at the
    // end must remove it.
    ASSERT_TRUE(coordinator->hasOnTransformsAdvanced());

    move({244, 160}); // over icon-2
    std::vector<int> tops;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(desktop.advance(coordinator->frameClock().period()));
        tops.push_back(panels.pos().y());
    }
    // Gives the spring time to settle, so that the scale and the panel's position can be compared
    // at rest.
    ASSERT_TRUE(desktop.advance(500ms));
    const double scale = coordinator->slotTransform(QStringLiteral("icon-2"))->scale;
    ASSERT_GT(scale, 1.5);
    // The icon grows upwards from the edge: the panel above it rises by the growth, step by step.
    EXPECT_NEAR(panels.pos().y(), rest.y() - 48 * (scale - 1), 1);
    EXPECT_NEAR(panels.pos().x(), rest.x(), 1);
    // Already higher by the third frame and higher still by the last, which rules out a single
    // jump at the end.
    EXPECT_LT(tops[2], rest.y());
    EXPECT_LT(tops.back(), tops[2]);
    EXPECT_EQ(panels.currentAnchorRect(),
              coordinator->magnifiedAnchorFrame(QStringLiteral("icon-2"), QRectF(220, 0, 48, 48)));

    panels.hide(false, false);
    EXPECT_FALSE(coordinator->hasOnTransformsAdvanced());
    EXPECT_FALSE(panels.followsMagnifiedAnchor());
}

struct AnchorCase {
    const char* name;
    DockPosition position;
    double scale;
    // Shift along the row. For docks at the sides it lowers y, as the rectangles have a
    // bottom-left origin.
    double nudge;
    QRectF expected;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class MagnifiedAnchorFrame : public test::MagnificationBarFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(MagnifiedAnchorFrame, follows_the_icon_as_it_is_shown) {
    const AnchorCase& c = GetParam();
    // The scale is delivered directly below, so `maxScale` does not cap it: the side docks use 2
    // here.
    coordinator->configure({.iconSize = 48, .maxScale = 1.6, .dockPosition = c.position});
    coordinator->deliverSlotUpdate(QStringLiteral("icon-1"), c.scale, c.nudge, 0, false);
    EXPECT_EQ(coordinator->magnifiedAnchorFrame(QStringLiteral("icon-1"), QRectF(100, 0, 50, 50)), c.expected);
}

// All start from a 50-point square at (100, 0), and the side at the screen edge stays put. Bottom:
// the width is 75 and the centre 125 + 4 = 129, so x is 129 - 37.5 = 91.5. Top keeps its upper
// edge at 50, so y is 50 - 75 = -25. Left has its centre at 25 - 5 = 20, so y is 20 - 50 = -30,
// and right keeps its edge at 150, so x is 50. Tiny deviations count as rest and return the
// rectangle exactly.
INSTANTIATE_TEST_SUITE_P(Docks, MagnifiedAnchorFrame,
                         ::testing::Values(AnchorCase{"bottom", DockPosition::bottom, 1.5, 4, {91.5, 0, 75, 75}},
                                           AnchorCase{"top", DockPosition::top, 1.5, 4, {91.5, -25, 75, 75}},
                                           AnchorCase{"left", DockPosition::left, 2, 5, {100, -30, 100, 100}},
                                           AnchorCase{"right", DockPosition::right, 2, 5, {50, -30, 100, 100}},
                                           AnchorCase{
                                               "at_rest", DockPosition::bottom, 1.0005, 0.005, {100, 0, 50, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationPausesTest, an_anchor_that_tracks_its_own_transform_or_is_unknown_stays_unmagnified) {
    coordinator->registerSlot(QStringLiteral("tile"), owner, 400, 0, MagnificationCoordinator::SlotRegion::content,
                              true, true, {}, {}, {});
    // Clearly off rest, so an unchanged result cannot come from the at-rest shortcut; applied, the
    // 1.5 would make the rectangle 75 wide.
    coordinator->deliverSlotUpdate(QStringLiteral("tile"), 1.5, 3, 0, false);
    const QRectF rect(10, 0, 50, 50);
    EXPECT_EQ(coordinator->magnifiedAnchorFrame(QStringLiteral("tile"), rect), rect);
    // An id that was not registered hands the caller's rectangle back instead of failing.
    EXPECT_EQ(coordinator->magnifiedAnchorFrame(QStringLiteral("gone"), rect), rect);
}

} // namespace
} // namespace quayline
