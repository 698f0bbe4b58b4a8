/*
 * Tests when a panel is dismissed after the pointer has left it, on a simulated desktop with
 * virtual time. The fixture shows a DismissalContainer, moves the pointer with pointAt() and lets
 * time pass with advance(); the container's poll asks RecordingHost for the panel's state and
 * tells it whether the pointer is within. A dismissal ends in onDismiss, which only counts, so the
 * container stays shown and one test can go through several leaves. The fixture's delay of 300 ms
 * goes with a poll interval of 100 ms, and many of the time spans below are sums of these two plus
 * a little slack.
 */
#include "panelhost/DismissalContainer.h"

#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelMouseTracker.h"
#include "panelhost/PanelTrackingHost.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The host's state as the tracking reads it.
struct RecordingHost final : PanelTrackingHost {
    bool showing = true;
    // Written by the tracking through setMouseIsWithinPanel(); the tests read it back to see what
    // the polls found.
    bool within = false;
    bool windowDrag = false;
    bool fileDrag = false;
    bool validates = false;
    // This or childFrames can hold the panel on its own; the cases below set one at a time.
    std::optional<QRectF> childUnion;
    QList<QRectF> childFrames;
    // Every poll and every dismissal check reads the file drag first.
    mutable int fileDragReads = 0;
    // Runs inside the read, after the count has gone up, so a test can change the desktop at a
    // chosen read.
    std::function<void()> onFileDragRead;

    bool isShowingPanel() const override { return showing; }
    bool mouseIsWithinPanel() const override { return within; }
    void setMouseIsWithinPanel(bool value) override { within = value; }
    bool isWindowDragActive() const override { return windowDrag; }
    bool isFileDragActive() const override {
        ++fileDragReads;
        if (onFileDragRead) onFileDragRead();
        return fileDrag;
    }
    void setFileDragActive(bool active) override { fileDrag = active; }
    bool shouldValidate() const override { return validates; }
    std::optional<QRectF> visibleChildPanelsFrame() const override { return childUnion; }
    QList<QRectF> visibleChildPanelFrames() const override { return childFrames; }
};

// A 1000 x 800 screen. The panel's window covers (400, 200)-(600, 300) in screen coordinates (bottom-left origin),
// above its anchor (480, 100)-(520, 140).
class LeaveToDismissTest : public ::testing::Test {
public:
    static constexpr double screenHeight = 800;
    const QRectF anchor{480, 100, 40, 40};
    const QPointF inPanel{500, 250};
    const QPointF farAway{100, 700};

    explicit LeaveToDismissTest(qreal ratio = 1) {
        platform::DisplayInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, screenHeight};
        screen.devicePixelRatio = ratio;
        screen.isMain = true;
        desktop.addDisplay(screen);
        // Members are built before this body runs, so the temporary store is in place when the
        // delay is written.
        SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
    }
    // This body runs before the members are destroyed, so the container goes while the host and
    // the desktop it was given still exist.
    ~LeaveToDismissTest() override { delete container; }

    // The pointer at a point in screen coordinates.
    void pointAt(QPointF point) {
        // Flips to Qt's top-left origin, then scales: (500, 250) becomes (500, 550), and at ratio
        // 2 the device point (1000, 1100).
        const QPointF logical(point.x(), screenHeight - point.y());
        desktop.input().setPointerPosition(desktop.displays().devicePixels().toDevice(logical));
    }

    DismissalContainer& show(bool retainOriginalFrame = false, bool withHost = true) {
        auto* content = new QWidget;
        content->setFixedSize(200, 100);
        DismissalContainer::Inputs inputs;
        inputs.anchorRect = anchor;
        // Reads the fixture's flag at the time of the call, so a test can change anchorHovered
        // while the panel is shown.
        inputs.isAnchorStillHovered = [this] { return anchorHovered; };
        inputs.onDismiss = [this] { ++dismissals; };
        inputs.retainOriginalFrame = retainOriginalFrame;
        container = new DismissalContainer(desktop.platform(), std::move(inputs), content);
        // Set before show(), because showing the window starts the tracking.
        if (withHost) container->setTrackingHost(&host);
        container->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        // The top edge at 800 - 300 = 500 and a height of 100 give y 200 to 300 counted from the
        // bottom.
        container->setGeometry(400, int(screenHeight) - 300, 200, 100);
        container->show();
        return *container;
    }

    // A failure here returns from this helper only; the calling test is marked as failed but runs
    // on.
    void advance(std::chrono::milliseconds span) { ASSERT_TRUE(desktop.advance(span)); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    RecordingHost host;
    DismissalContainer* container = nullptr;
    bool anchorHovered = false;
    int dismissals = 0;
};

// What may hold a panel once the pointer has gone from it, and whether the panel stays.
struct HoldCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    QPointF leaveTo; // screen coordinates
    // Applied while the pointer is still inside the panel, so the first poll that finds it outside
    // already meets the hold.
    std::function<void(LeaveToDismissTest&, RecordingHost&)> hold;
    bool stays;
};

class LeaveToDismissHolds : public LeaveToDismissTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LeaveToDismissHolds, the_panel_goes_a_dismiss_delay_after_the_pointer_left_unless_something_holds_it) {
    show();
    pointAt(inPanel);
    advance(300ms);
    ASSERT_TRUE(host.within);
    GetParam().hold(*this, host);
    pointAt(GetParam().leaveTo);
    // One poll and the delay end 400 ms after leaving at the latest, so a panel still there after
    // a second is being held.
    advance(1s);
    EXPECT_EQ(dismissals, GetParam().stays ? 0 : 1);
}

const auto nothing = [](LeaveToDismissTest&, RecordingHost&) {};

// The points (466, 86) and (464, 120) lie 14 and 16 outside the anchor's edges, so the edge of the
// band falls between these distances. (500, 150) is in the gap between the anchor's top at 140 and
// the panel's bottom at 200, 10 above the anchor.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveToDismissHolds,
    ::testing::Values(
        HoldCase{"nothing", {100, 700}, nothing, false},
        HoldCase{"in_the_band_round_the_anchor", {480 - 14, 100 - 14}, nothing, true},
        HoldCase{"just_past_the_band", {480 - 16, 120}, nothing, false},
        HoldCase{"on_the_anchor_between_panel_and_anchor", {500, 150}, nothing, true},
        HoldCase{"the_anchor_still_hovered",
                 {100, 700},
                 [](LeaveToDismissTest& t, RecordingHost&) { t.anchorHovered = true; },
                 true},
        HoldCase{"in_the_child_panels_union",
                 {700, 250},
                 [](LeaveToDismissTest&, RecordingHost& h) { h.childUnion = QRectF(600, 150, 200, 200); },
                 true},
        HoldCase{"in_one_visible_child_panel",
                 {700, 250},
                 [](LeaveToDismissTest&, RecordingHost& h) {
                     // The first frame misses the pointer and the second holds it, so the search
                     // has to go past the first.
                     h.childFrames = {QRectF(0, 0, 10, 10), QRectF(650, 200, 100, 100)};
                 },
                 true},
        HoldCase{"past_the_child_panels",
                 {900, 250},
                 [](LeaveToDismissTest&, RecordingHost& h) { h.childFrames = {QRectF(650, 200, 100, 100)}; },
                 false},
        HoldCase{"a_window_drag", {100, 700}, [](LeaveToDismissTest&, RecordingHost& h) { h.windowDrag = true; }, true},
        HoldCase{"the_panel_validates_itself",
                 {100, 700},
                 [](LeaveToDismissTest&, RecordingHost& h) { h.validates = true; },
                 true},
        HoldCase{"a_file_drag_with_the_button_held",
                 {100, 700},
                 [](LeaveToDismissTest& t, RecordingHost& h) {
                     // The flag alone does not hold the panel, as the last case shows; the button
                     // has to be down as well.
                     h.fileDrag = true;
                     t.desktop.input().setButtonsPressed(true);
                 },
                 true},
        HoldCase{"a_file_drag_with_only_the_right_button_held",
                 {100, 700},
                 [](LeaveToDismissTest& t, RecordingHost& h) {
                     h.fileDrag = true;
                     // Another button does not stand in for the one that carries the drag, so the
                     // panel goes in spite of the flag.
                     t.desktop.input().setOtherButtonsPressed(true);
                 },
                 false},
        HoldCase{"a_file_drag_after_the_button_came_up",
                 {100, 700},
                 [](LeaveToDismissTest&, RecordingHost& h) { h.fileDrag = true; },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaveToDismissTest, the_dismissal_comes_between_one_delay_and_one_delay_and_a_poll_after_leaving_and_only_once) {
    // The two delays lie on either side of 0.1 s, below which the poll interval is 50 ms instead
    // of 100 ms.
    for (const double delay : {0.3, 0.05}) {
        SCOPED_TRACE(delay);
        SettingsStore::write(SettingsKeys::panelDismissDelay(), delay);
        dismissals = 0;
        // show() overwrites the pointer without deleting what it held, so the container of the
        // round before has to go first.
        delete std::exchange(container, nullptr);
        show();
        pointAt(inPanel);
        advance(300ms);
        const auto poll = PanelMouseTrackingNSView::pollInterval();
        EXPECT_EQ(poll, delay < 0.1 ? 50ms : 100ms);
        pointAt(farAway);
        const auto delaySpan = std::chrono::milliseconds(int(delay * 1000));
        // The leave is noticed at most one poll late. With a delay of 300 ms the dismissal falls
        // 300 to 400 ms after leaving, and the checks at 299 and 401 ms enclose that; with 50 ms
        // they are at 49 and 101 ms.
        advance(delaySpan - 1ms);
        EXPECT_EQ(dismissals, 0) << "not before one delay";
        advance(poll + 2ms);
        EXPECT_EQ(dismissals, 1) << "within one delay and one poll";
        advance(3s);
        EXPECT_EQ(dismissals, 1) << "once";
    }
}

TEST_F(LeaveToDismissTest, a_pointer_back_within_the_delay_keeps_the_panel_and_a_later_leave_starts_the_wait_again) {
    show();
    pointAt(inPanel);
    advance(300ms);
    pointAt(farAway);
    // Shorter than the delay even when counted from the leave itself, so the dismissal cannot have
    // come yet.
    advance(250ms);
    pointAt(inPanel);
    advance(1s);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(host.within);
    pointAt(farAway);
    advance(1s);
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(host.within);
}

TEST_F(LeaveToDismissTest, a_pointer_outside_from_the_start_starts_the_wait_at_the_first_check) {
    pointAt(farAway);
    show();
    // One millisecond short of the first check at 100 ms.
    advance(99ms);
    EXPECT_FALSE(host.within);
    // 99 + 300 = 399 ms, just short of 100 + 300; the 2 ms that follow pass that mark.
    advance(300ms);
    EXPECT_EQ(dismissals, 0) << "0.1 s plus the delay have not passed yet";
    advance(2ms);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(LeaveToDismissTest, a_pointer_that_cannot_be_read_is_not_taken_for_one_that_left) {
    show();
    pointAt(inPanel);
    advance(300ms);
    pointAt(farAway);
    advance(150ms); // the wait has begun
    desktop.input().clearPointerPosition();
    // The dismissal would be due 400 ms after the leave at the latest, so it comes due in this
    // span with no pointer position to judge by.
    advance(2s);
    EXPECT_EQ(dismissals, 0);
    pointAt(farAway);
    advance(400ms);
    EXPECT_EQ(dismissals, 1) << "the wait goes on once the pointer reads again";
}

// With no dismiss delay, a dismissal check that cannot read the pointer asks again at the poll interval, not at
// once: a bounded number of wake-ups over a second, and the dismissal once the pointer reads again.
TEST_F(LeaveToDismissTest, an_unreadable_pointer_with_no_dismiss_delay_is_asked_again_at_the_poll_interval) {
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.0);
    show();
    pointAt(inPanel);
    advance(300ms);
    // The poll sees the pointer leave; by the check that follows at once it can no longer be read.
    container->setInputs({anchor,
                          [this, cleared = false]() mutable {
                              // The poll asks this when it finds the pointer outside. Only the
                              // first call clears the position; later calls must leave it alone,
                              // or the pointer placed at the end of the test would become
                              // unreadable again.
                              if (!std::exchange(cleared, true)) desktop.input().clearPointerPosition();
                              return false;
                          },
                          [this] { ++dismissals; }, false});
    // A check that spins stops spinning after this many reads, so that the test fails instead of hanging.
    constexpr int spinLimit = 1000;
    host.onFileDragRead = [this] {
        // A readable pointer lets the dismissal through and ends the spin; the read count and the
        // dismissal count below then both fail.
        if (host.fileDragReads == spinLimit) pointAt(farAway);
    };
    pointAt(farAway);
    // Drops the reads made during the 300 ms inside the panel, so that only those after the leave
    // count.
    host.fileDragReads = 0;
    advance(1s);
    // A second holds 20 intervals of 50 ms. Even a poll and a dismissal check in each would make
    // only 40 reads.
    EXPECT_LT(host.fileDragReads, 50) << "about one check per 50 ms poll";
    EXPECT_EQ(dismissals, 0);
    pointAt(farAway);
    advance(100ms);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(LeaveToDismissTest, an_open_menu_of_ours_holds_the_panel_and_the_wait_starts_when_it_closes) {
    show();
    pointAt(inPanel);
    advance(300ms);
    QMenu menu;
    menu.addAction(QStringLiteral("Remove"));
    // From here the menu counts as active tracking while it is open: isActive() is true after
    // popup() and false after hide().
    PanelMenuTracking::hold(&menu);
    menu.popup(QPoint(700, 100));
    ASSERT_TRUE(PanelMenuTracking::isActive());
    pointAt(farAway); // over the menu, outside the panel
    advance(200ms);
    pointAt(farAway);
    advance(2s);
    EXPECT_EQ(dismissals, 0);
    menu.hide();
    EXPECT_FALSE(PanelMenuTracking::isActive());
    // The next poll comes up to 100 ms after the menu closes and the delay adds 300 ms, so the
    // dismissal falls between the checks at 350 and 450 ms.
    advance(350ms);
    EXPECT_EQ(dismissals, 0) << "the delay runs from the menu's end";
    advance(100ms);
    EXPECT_EQ(dismissals, 1);

    // A dismissal already pending waits too, while a grip drag runs.
    pointAt(inPanel);
    // The first dismissal hid nothing, so the same container sees the pointer come back and can be
    // left a second time.
    advance(300ms);
    pointAt(farAway);
    // Long enough for the poll that notices the leave, too short for the delay to run out.
    advance(150ms);
    {
        // Holds until the end of the block. The pending dismissal's time passes within the second
        // without effect, and the wait ends only after the block.
        PanelMenuTracking::Scope grip;
        advance(1s);
        EXPECT_EQ(dismissals, 1);
    }
    advance(500ms);
    EXPECT_EQ(dismissals, 2);
}

TEST_F(LeaveToDismissTest, a_file_drag_released_outside_clears_its_flag_and_the_next_poll_starts_the_wait) {
    show();
    pointAt(inPanel);
    advance(300ms);
    host.fileDrag = true;
    desktop.input().setButtonsPressed(true);
    pointAt(farAway);
    advance(1s);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(host.fileDrag);
    desktop.input().setButtonsPressed(false);
    // Covers one poll, which clears the flag and begins the wait as well: 100 + 300 = 400 ms fits
    // into the 410 ms that pass in all, while a wait begun one poll later would end at 500 ms.
    advance(110ms);
    EXPECT_FALSE(host.fileDrag);
    EXPECT_EQ(dismissals, 0);
    advance(300ms);
    EXPECT_EQ(dismissals, 1);
}

// The parameter is the retainOriginalFrame that show() passes on.
class RetainedFrame : public LeaveToDismissTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RetainedFrame, a_panel_that_grew_and_shrank_holds_its_larger_area_only_when_it_retains_its_frame) {
    const bool retains = GetParam();
    DismissalContainer& panel = show(retains);
    pointAt(inPanel);
    advance(300ms);
    // The top edge at 800 - 500 = 300 and a height of 300 keep the bottom at y 200 and raise the
    // top from 300 to 500.
    panel.setGeometry(400, int(screenHeight) - 500, 200, 300); // grown upwards to y 500
    // Lets polls run while the larger frame is in place, before the panel shrinks again.
    advance(200ms);
    panel.setGeometry(400, int(screenHeight) - 300, 200, 100);
    pointAt({500, 450}); // where only the larger panel was
    advance(1s);
    EXPECT_EQ(dismissals, retains ? 0 : 1);
    EXPECT_EQ(panel.tracker()->footprint().capturedFrame.has_value(), retains);
}

INSTANTIATE_TEST_SUITE_P(Cases, RetainedFrame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "retained" : "current_frame_only"; });

TEST_F(LeaveToDismissTest, once_the_host_shows_no_panel_the_next_tick_stops_the_timer_and_the_pending_dismissal) {
    show();
    pointAt(inPanel);
    advance(300ms);
    pointAt(farAway);
    advance(150ms); // pending
    host.showing = false;
    // Only 150 + 110 = 260 ms have passed since the leave, less than the delay. The empty
    // scheduler below therefore means that the dismissal was cancelled, not that it has already
    // run.
    advance(110ms);
    EXPECT_FALSE(container->tracker()->isTracking());
    EXPECT_FALSE(desktop.scheduler().nextDueTime()) << "no timer and no dismissal left";
    advance(2s);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(LeaveToDismissTest, hiding_the_window_leaves_no_timer_and_showing_it_again_tracks_afresh) {
    DismissalContainer& panel = show();
    pointAt(inPanel);
    advance(300ms);
    EXPECT_TRUE(panel.tracker()->isTracking());
    pointAt(farAway);
    advance(150ms);
    panel.hide();
    EXPECT_FALSE(panel.tracker()->isTracking());
    // No time has passed since hide(), so the timer and the pending dismissal go at once and not
    // at a later tick, unlike when the host stops showing its panel.
    EXPECT_FALSE(desktop.scheduler().nextDueTime());
    advance(2s);
    EXPECT_EQ(dismissals, 0);

    panel.show();
    EXPECT_TRUE(panel.tracker()->isTracking());
    // The first check after 100 ms and the delay of 300 ms fit into this span.
    advance(500ms);
    EXPECT_EQ(dismissals, 1) << "outside at the first check of the new tracking";
}

TEST_F(LeaveToDismissTest, without_a_host_the_containers_own_window_is_the_panel) {
    show(false, /*withHost=*/false);
    pointAt(inPanel);
    advance(300ms);
    pointAt(farAway);
    advance(1s);
    EXPECT_EQ(dismissals, 1);
    // The dismissal left the window shown, so hiding it is what has to end the poll.
    container->hide();
    EXPECT_FALSE(desktop.scheduler().nextDueTime());
}

// On a screen of ratio 2 the pointer is placed in device pixels; it must meet the frames in logical ones.
class LeaveToDismissOnDenseScreen : public LeaveToDismissTest {
protected:
    LeaveToDismissOnDenseScreen()
        : LeaveToDismissTest(2) {}
};

TEST_F(LeaveToDismissOnDenseScreen, the_pointer_and_the_frames_meet_in_one_unit) {
    show();
    pointAt(inPanel); // device (1000, 1100): outside the panel's logical frame if read unconverted
    // Long enough for a dismissal at 400 ms if the pointer were taken to be outside.
    advance(1s);
    EXPECT_TRUE(host.within);
    EXPECT_EQ(dismissals, 0);
}

TEST(PanelMouseTracker, updating_the_view_takes_the_new_values_without_restarting_it) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1000, 800}, .isMain = true});
    QWidget window;
    window.setGeometry(0, 0, 100, 100);
    int first = 0;
    PanelMouseTracker tracker{QRectF(0, 0, 10, 10), nullptr, false, [&first] { ++first; }};
    PanelMouseTrackingNSView* view = tracker.makeView(desktop.platform(), &window);
    // The view takes up no area in the window; it is there for the tracking alone.
    EXPECT_EQ(view->geometry(), QRect());
    EXPECT_FALSE(view->inputs().isAnchorStillHovered);
    window.show();
    ASSERT_TRUE(view->isTracking());
    // Kept as the mark that the running timers must still match after the update.
    const auto pending = desktop.scheduler().nextDueTime();
    // All four inputs differ from the first tracker's: the empty hover callback becomes a set one
    // and the set onDismiss an empty one, so updateView() has to take over empty values too.
    PanelMouseTracker changed{QRectF(5, 5, 10, 10), [] { return true; }, true, nullptr};
    changed.updateView(*view);
    EXPECT_EQ(view->inputs().anchorRect, QRectF(5, 5, 10, 10));
    EXPECT_TRUE(view->inputs().isAnchorStillHovered && view->inputs().isAnchorStillHovered());
    EXPECT_TRUE(view->inputs().retainOriginalFrame);
    EXPECT_FALSE(view->inputs().onDismiss);
    EXPECT_EQ(desktop.scheduler().nextDueTime(), pending) << "the same timers run";
}

} // namespace
} // namespace quayline
