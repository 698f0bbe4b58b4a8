/*
 * Checks how a WindowMouseTracker decides whether the pointer is over the dock and what it passes
 * on to the magnification coordinator attached to it. The first suite tests the hit rectangle
 * alone on a bare tracker; the others use a fixture with a simulated desktop, where move() brings
 * pointer motion and cursorAt() places the cursor without one. Positions are in the tracker's
 * coordinates with y growing downwards, and the coordinator receives them relative to the left end
 * of the row, at x 100.
 */
#include "dock/windows/WindowMouseTracker.h"

#include "../magnification/MagnificationBarFixture.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// A resting hit rectangle and the one expected after magnification is switched on or left off.
// With an overflow of 30 a bottom dock grows upwards, y 40 to 10 and height 80 to 110, while a
// right one grows to the left, x 100 to 70 and width 60 to 90. The edge at the screen's border
// stays put.
struct HitCase {
    const char* name;
    DockPosition position;
    QRectF base;
    bool active;
    QRectF hit;
};

class WindowMouseTrackerHitRect : public ::testing::TestWithParam<HitCase> {};

TEST_P(WindowMouseTrackerHitRect, grows_by_the_overflow_towards_the_middle_of_the_screen_while_magnified) {
    const HitCase& c = GetParam();
    WindowMouseTracker tracker;
    tracker.resize(1000, 1000);
    tracker.setDockPosition(c.position);
    tracker.setMagnificationOverflow(30);
    tracker.setBaseHitRect(c.base);
    // Attached after the base is set, so it counts only what switching magnification does. A dock
    // at rest and an empty base end with the rectangle they began with and must not signal; an
    // empty base does not grow into a strip of 30.
    QSignalSpy changed(&tracker, &WindowMouseTracker::hitRectChanged);
    tracker.setMagnificationActive(c.active);
    EXPECT_EQ(tracker.hitRect(), c.hit);
    EXPECT_EQ(changed.count(), c.hit == c.base ? 0 : 1);
    // The same value again rebuilds nothing.
    tracker.setMagnificationActive(c.active);
    tracker.setMagnificationOverflow(30);
    EXPECT_EQ(changed.count(), c.hit == c.base ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Docks, WindowMouseTrackerHitRect,
    ::testing::Values(HitCase{"right", DockPosition::right, {100, 50, 60, 800}, true, {70, 50, 90, 800}},
                      HitCase{"bottom", DockPosition::bottom, {50, 40, 900, 80}, true, {50, 10, 900, 110}},
                      HitCase{"top", DockPosition::top, {50, 0, 900, 80}, true, {50, 0, 900, 110}},
                      HitCase{"left", DockPosition::left, {0, 50, 60, 800}, true, {0, 50, 90, 800}},
                      HitCase{"at_rest", DockPosition::bottom, {0, 40, 900, 80}, false, {0, 40, 900, 80}},
                      HitCase{"empty_base", DockPosition::bottom, {}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowMouseTrackerTest : public test::MagnificationBarFixture {
protected:
    WindowMouseTrackerTest() {
        // Every report is kept in order, so comparing the whole list also catches one that came
        // twice.
        tracker->onHoverChange = [this](bool hovered) { hoverReports.push_back(hovered); };
    }
    std::vector<bool> hoverReports;
};

TEST_F(WindowMouseTrackerTest, entry_motion_and_exit_reach_the_coordinator_and_the_hover_is_reported_once) {
    move({224, 160});
    // The row starts at x 100, so 224 becomes 124 and, further down, 250 becomes 150.
    EXPECT_EQ(contentPosition(), 124);
    EXPECT_TRUE(tracker->hoverLatched());
    // The frames grow the icons under the pointer.
    ASSERT_TRUE(desktop.advance(300ms));
    EXPECT_TRUE(tracker->magnificationActive());
    move({250, 160});
    EXPECT_EQ(contentPosition(), 150);
    EXPECT_EQ(hoverReports, std::vector<bool>{true});
    // y 40 is above the hit area even in its grown state, whose top is 111 - 28.8 = 82.2, so this
    // motion counts as leaving the dock.
    move({250, 40});
    EXPECT_EQ(hoverReports, (std::vector<bool>{true, false}));
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_FALSE(contentPosition());
    EXPECT_FALSE(tracker->magnificationActive());
    EXPECT_EQ(tracker->hitRect(), tracker->baseHitRect());
}

// Past the row's end the hit area takes in only what the magnified last icon covers there: beside it, at the bar's
// height below or beyond it and above it, the pointer and clicks belong to the window beneath.
TEST_F(WindowMouseTrackerTest, past_the_row_end_the_hit_area_covers_only_the_magnified_end_icon) {
    move({364, 170});
    ASSERT_TRUE(desktop.advance(500ms));
    ASSERT_TRUE(tracker->magnificationActive());
    const std::vector<QRectF> faces = pointer().displayedIconRects();
    ASSERT_FALSE(faces.empty());
    // The icon reaching furthest right is looked up by its edge, so the test does not rely on the
    // order in which the rectangles are listed.
    const QRectF last = *std::max_element(faces.begin(), faces.end(),
                                          [](const QRectF& a, const QRectF& b) { return a.right() < b.right(); });
    const QRectF hit = tracker->hitRect();
    // The row spans x 100 to 400. Magnification lifts the top from 111 to 82.2 and leaves the
    // bottom at 200; what is drawn past 400 is not part of this rectangle but comes as an
    // extension.
    ASSERT_EQ(hit, QRectF(100, 111 - 28.8, 300, 89 + 28.8));
    ASSERT_GT(last.right(), hit.right() + 1) << "the last icon is not drawn past the row's end";
    const QList<QRectF> extensions = tracker->hitExtensions();
    ASSERT_EQ(extensions.size(), 1);
    EXPECT_EQ(extensions.front(), QRectF(QPointF(hit.right(), last.top()), last.bottomRight()));

    // Halfway between the row's end and the icon's right edge, so the point is past the row and
    // still on the icon.
    const double past = (hit.right() + last.right()) / 2;
    for (const QPointF point : {QPointF(past, last.bottom() - 1), QPointF(past, last.top() + 1)})
        EXPECT_TRUE(tracker->hitAreaContains(point)) << point.x() << ", " << point.y();
    for (const QPointF point : {QPointF(last.right() + 2, 170), QPointF(hit.right() + 20, 150),
                                QPointF(past, last.bottom() + 5), QPointF(past, last.top() - 2)})
        EXPECT_FALSE(tracker->hitAreaContains(point)) << point.x() << ", " << point.y();
    // On the face past the end the pointer is still over the dock; beside it, it has left.
    move({past, 170});
    EXPECT_TRUE(tracker->hoverLatched());
    move({last.right() + 3, 170});
    EXPECT_EQ(hoverReports, (std::vector<bool>{true, false}));
}

TEST_F(WindowMouseTrackerTest, an_exit_the_cursor_contradicts_counts_only_while_a_panel_shows) {
    move({224, 160});
    // The window reports a leave, yet the cursor is still over the dock.
    tracker->pointerExited(QPointF(224, 40));
    EXPECT_TRUE(tracker->hoverLatched());
    EXPECT_FALSE(pointer().isMouseExitPending());
    EXPECT_EQ(hoverReports, std::vector<bool>{true});

    PanelCoordinator panels(desktop.platform());
    PanelCoordinator::setShared(&panels);
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("preview");
    panels.showInDismissalContainer(std::move(request));
    tracker->pointerExited(QPointF(224, 40));
    EXPECT_FALSE(tracker->hoverLatched());
    EXPECT_TRUE(pointer().isMouseExitPending());
    EXPECT_EQ(hoverReports, (std::vector<bool>{true, false}));
    panels.hide(false, true);
    // The panel coordinator is a local variable, so the shared pointer must not outlive it.
    PanelCoordinator::setShared(nullptr);
}

TEST_F(WindowMouseTrackerTest, an_honoured_exit_reports_even_an_unlatched_hover_and_a_left_pointer_only_a_latched_one) {
    move({224, 160});
    // The base going away drops the latch without a word.
    tracker->setBaseHitRect(QRectF());
    EXPECT_FALSE(tracker->hoverLatched());
    EXPECT_EQ(hoverReports, std::vector<bool>{true});
    // Now the cursor agrees with the exit, so it is honoured without a panel. It reports false
    // although the latch is already gone, as the last thing reported was true; handlePointerLeft()
    // then finds no latch and adds nothing.
    cursorAt({224, 400});
    tracker->pointerExited(QPointF(224, 400));
    EXPECT_EQ(hoverReports, (std::vector<bool>{true, false}));
    tracker->handlePointerLeft();
    EXPECT_EQ(hoverReports, (std::vector<bool>{true, false}));
}

TEST_F(WindowMouseTrackerTest, attaching_another_coordinator_unlinks_the_old_one_only_from_this_tracker) {
    MagnificationCoordinator other(desktop.platform());
    tracker->attach(coordinator.get());
    EXPECT_EQ(pointer().mouseTracker(), tracker.get());
    WindowMouseTracker second;
    second.attach(&other);
    // Moves the tracker from one coordinator to the other. The old one is left without a tracker,
    // and the new one, which was linked to the second tracker, now points to this one.
    tracker->attach(&other);
    EXPECT_EQ(pointer().mouseTracker(), nullptr);
    EXPECT_EQ(other.pointerInput().mouseTracker(), tracker.get());
    // The second tracker's link had already moved on: its going leaves the coordinator's tracker alone.
    second.attach(nullptr);
    EXPECT_EQ(other.pointerInput().mouseTracker(), tracker.get());
}

TEST_F(WindowMouseTrackerTest, a_space_change_reads_the_cursor_at_once_and_again_once_the_space_settled) {
    paneforge::Paneforge facade(desktop.platform());
    paneforge::Paneforge::setShared(&facade);
    // Held by pointer so that it can be destroyed at the end of the test while the facade it
    // listens to is still there and still shared.
    auto local = std::make_unique<WindowMouseTracker>();
    local->setGeometry(0, 0, 600, 200);
    local->setBaseHitRect(QRectF(100, 111, 300, 89));
    local->show();
    local->attach(coordinator.get());
    desktop.settle();

    cursorAt({224, 160});
    Q_EMIT facade.processEvents(paneforge::ProcessEvent::spaceChange());
    desktop.settle();
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 124);
    // A second change within the settle time replaces the pending re-read.
    cursorAt({260, 160});
    ASSERT_TRUE(desktop.advance(300ms));
    Q_EMIT facade.processEvents(paneforge::ProcessEvent::spaceChange());
    desktop.settle();
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 160);
    // The second change came 300 ms after the first. Had the first re-read stayed pending, it
    // would fall within the next 500 ms and give 290 - 100 = 190 too early; the value stays at 160
    // until the second change's own wait is over, between 500 and 700 ms.
    cursorAt({290, 160});
    ASSERT_TRUE(desktop.advance(500ms));
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 160);
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 190);
    // Re-reads only keep the books: nothing magnified.
    EXPECT_FALSE(contentPosition());
    // Other process events are not space changes.
    cursorAt({300, 160});
    paneforge::ProcessEvent activated;
    activated.kind = paneforge::ProcessEvent::Kind::applicationActivated;
    Q_EMIT facade.processEvents(activated);
    desktop.settle();
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 190);
    // The pointer entering where the last re-read found it is a real motion, and it magnifies.
    cursorAt({290, 160});
    // The same place as the last re-read, so a tracker that dropped motions to an unchanged
    // position would miss this one.
    local->pointerMoved({290, 160});
    EXPECT_EQ(contentPosition(), 190);
    local.reset();
    paneforge::Paneforge::setShared(nullptr);
}

} // namespace
} // namespace quayline
